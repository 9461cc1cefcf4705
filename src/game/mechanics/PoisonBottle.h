#pragma once

#include "src/game/mechanics/Bullet.h"

namespace BoltfallGame {

// A thrown poison bottle; its impact is added by the weapon code.
class PoisonBottle : public Bullet {};

}  // namespace BoltfallGame
