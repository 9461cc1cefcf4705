#pragma once

#include <memory>

namespace engine {
class Texture;
}

#include "src/core/BoundEvent.h"
#include "src/core/EventChannel.h"

namespace Zandor {

class TextureEventListener;
using BoundTextureEvent = BoundEvent<std::shared_ptr<engine::Texture>>;

// A channel carrying a 2D texture from its dispatchers to the active TextureEventListeners.
class TextureEvent final : public EventChannel<TextureEventListener, std::shared_ptr<engine::Texture>> {};

// Invokes Response with the value whenever its Event is raised while it is active.
class TextureEventListener final
    : public EventChannelListener<TextureEventListener, TextureEvent, BoundTextureEvent,
                                  std::shared_ptr<engine::Texture>> {};

}  // namespace Zandor
