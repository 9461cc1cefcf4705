#pragma once

#include "src/game/framework/BaseGame/GameItem.h"

namespace BoltfallGame {

class LevelController;

// Base of every gameplay object of a level (pins, liquids, hazards, doors, weapons, characters).
// Its `game` is the level's controller seen through the interface items may use.
class GameItem : public BaseGame::GameItem<LevelController, GameItem> {};

}  // namespace BoltfallGame

// Items call into their controller from inline code; make it complete wherever items are.
#include "src/game/framework/LevelController.h"
