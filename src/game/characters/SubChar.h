#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/game/characters/EmojiHandler.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// The figure (a duck or a fat man) that briefly replaces a character turned into something else.
// So far it declares what the level controller uses when it spawns one: the display node it turns
// like the replaced character, the emoji, and the callback the figure invokes with its own scene
// object once its display-and-dissolve sequence has ended.
class SubChar : public GameItem {
  public:
    engine::Ref<engine::Transform> display;
    engine::Ref<EmojiHandler> emoji;
    std::function<void(engine::GameObject&)> subCharDisableEvent;
};

}  // namespace BoltfallGame
