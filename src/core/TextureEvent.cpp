/*
 * Registers the texture channel as an asset and its listener, together with OnEventRaised, as a
 * component.
 */
#include "src/core/TextureEvent.h"

#include "engine/core/FieldIO.h"

namespace Zandor {

ENGINE_REGISTER_ASSET(TextureEvent, "TextureEvent");
ENGINE_REGISTER_COMPONENT(TextureEventListener, "TextureEventListener");
ENGINE_REGISTER_METHOD(TextureEventListener, OnEventRaised);

}  // namespace Zandor
