#pragma once

#include "src/game/mechanics/Bullet.h"

namespace BoltfallGame {

// A thrown sandwich; its impact is added by the weapon code.
class SandWich : public Bullet {};

}  // namespace BoltfallGame
