/*
 * Registers the float channel as an asset and its listener and dispatcher as components, each with
 * its event method.
 */
#include "src/core/FloatEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(FloatEvent, "FloatEvent");
ENGINE_REGISTER_COMPONENT(FloatEventListener, "FloatEventListener");
ENGINE_REGISTER_METHOD(FloatEventListener, OnEventRaised);
ENGINE_REGISTER_COMPONENT(FloatEventDispatcher, "FloatEventDispatcher");
ENGINE_REGISTER_METHOD(FloatEventDispatcher, OnTriggerEvent);

}  // namespace Zandor
