#pragma once

#include "src/game/mechanics/Bullet.h"

namespace BoltfallGame {

// A thrown football; its impact is added by the weapon code.
class Football : public Bullet {};

}  // namespace BoltfallGame
