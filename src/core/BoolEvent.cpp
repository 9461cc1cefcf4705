/*
 * Registers the bool channel as an asset and its listener and dispatcher as components, each with
 * its event method.
 */
#include "src/core/BoolEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(BoolEvent, "BoolEvent");
ENGINE_REGISTER_COMPONENT(BoolEventListener, "BoolEventListener");
ENGINE_REGISTER_METHOD(BoolEventListener, OnEventRaised);
ENGINE_REGISTER_COMPONENT(BoolEventDispatcher, "BoolEventDispatcher");
ENGINE_REGISTER_METHOD(BoolEventDispatcher, OnTriggerEvent);

}  // namespace Zandor
