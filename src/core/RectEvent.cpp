/*
 * Registers the rectangle channel, its listener and OnEventRaised through the engine's
 * registration macros.
 */
#include "src/core/RectEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(RectEvent, "RectEvent");
ENGINE_REGISTER_COMPONENT(RectEventListener, "RectEventListener");
ENGINE_REGISTER_METHOD(RectEventListener, OnEventRaised);

}  // namespace Zandor
