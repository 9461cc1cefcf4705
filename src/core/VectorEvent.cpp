/*
 * Registers the vector event asset, its listener and its dispatcher with the engine, along with
 * the two methods that are reachable by name.
 */
#include "src/core/VectorEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(VectorEvent, "VectorEvent");
ENGINE_REGISTER_COMPONENT(VectorEventListener, "VectorEventListener");
ENGINE_REGISTER_METHOD(VectorEventListener, OnEventRaised);
ENGINE_REGISTER_COMPONENT(VectorEventDispatcher, "VectorEventDispatcher");
ENGINE_REGISTER_METHOD(VectorEventDispatcher, OnTriggerEvent);

}  // namespace Zandor
