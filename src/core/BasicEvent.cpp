/*
 * Registers the payload-free channel as an asset and its listener and dispatcher as components,
 * each with its event method.
 */
#include "src/core/BasicEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(BasicEvent, "BasicEvent");
ENGINE_REGISTER_COMPONENT(BasicEventListener, "BasicEventListener");
ENGINE_REGISTER_METHOD(BasicEventListener, OnEventRaised);
ENGINE_REGISTER_COMPONENT(BasicEventDispatcher, "BasicEventDispatcher");
ENGINE_REGISTER_METHOD(BasicEventDispatcher, OnTriggerEvent);

}  // namespace Zandor
