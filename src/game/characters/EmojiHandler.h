#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace BoltfallGame {

// The emoji shown above a figure's head. So far it declares what the level controller asks of it;
// the sprites and the animation are added by the character code.
class EmojiHandler : public engine::Component {
  public:
    // The value is the index into the emoji sprites.
    enum class EMOJI : std::int32_t { IN_LOVE = 0, HAPPY = 1, SAD = 2, ANGRY = 3, AWWW = 4 };

    virtual void TriggerEmoji(EMOJI emoji) { TriggerEmoji(static_cast<int>(emoji)); }
    virtual void TriggerEmoji(int index) {}
};

}  // namespace BoltfallGame
