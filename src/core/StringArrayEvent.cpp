/*
 * Registers the string-array channel as an asset, its listener as a component, and the listener's
 * OnEventRaised method.
 */
#include "src/core/StringArrayEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(StringArrayEvent, "StringArrayEvent");
ENGINE_REGISTER_COMPONENT(StringArrayEventListener, "StringArrayEventListener");
ENGINE_REGISTER_METHOD(StringArrayEventListener, OnEventRaised);

}  // namespace Zandor
