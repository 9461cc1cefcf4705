/*
 * Registers the string channel as an asset and its listener, with OnEventRaised, as a component.
 */
#include "src/core/StringEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(StringEvent, "StringEvent");
ENGINE_REGISTER_COMPONENT(StringEventListener, "StringEventListener");
ENGINE_REGISTER_METHOD(StringEventListener, OnEventRaised);

}  // namespace Zandor
