#pragma once

#include "src/game/framework/BaseGame/GameItem.h"

namespace BoltfallGame {

class Game;

// Base of every gameplay object of a level (pins, liquids, hazards, doors, weapons, characters).
class GameItem : public BaseGame::GameItem<Game, GameItem> {};

}  // namespace BoltfallGame

// Items call into their controller from inline code; make it complete wherever items are.
#include "src/game/framework/Game.h"
