#pragma once

#include "src/game/characters/Animal.h"

namespace BoltfallGame {

// The strongest animal: beats girls, opponents, the hero and tigers.
class Bear : public Animal {
  public:
    ROLE GetRole() const override { return ROLE::BEAR; }
};

}  // namespace BoltfallGame
