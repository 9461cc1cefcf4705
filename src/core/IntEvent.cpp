/*
 * Registers the int channel as an asset and its listener, with OnEventRaised, as a component.
 */
#include "src/core/IntEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(IntEvent, "IntEvent");
ENGINE_REGISTER_COMPONENT(IntEventListener, "IntEventListener");
ENGINE_REGISTER_METHOD(IntEventListener, OnEventRaised);

}  // namespace Zandor
