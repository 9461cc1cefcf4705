#pragma once

#include "src/game/characters/Animal.h"

namespace BoltfallGame {

// Beats girls, opponents and the hero; a bear beats it.
class Tiger : public Animal {
  public:
    ROLE GetRole() const override { return ROLE::TIGER; }
};

}  // namespace BoltfallGame
