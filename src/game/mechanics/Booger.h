#pragma once

#include "src/game/mechanics/Bullet.h"

namespace BoltfallGame {

// A thrown booger; its impact is added by the weapon code.
class Booger : public Bullet {};

}  // namespace BoltfallGame
