#pragma once

#include "src/game/projectiles/Bullet.h"

namespace BoltfallGame {

// A thrown poison bottle. Where it breaks, every character within `explodeRadius` to the left and
// right turns into a duck; walls and pins shield what lies behind them. It returns to its pool at
// once.
class PoisonBottle : public Bullet {
  public:
    float explodeRadius = 0.5f;

    template <class V>
    void Reflect(V& v) {
        Bullet::Reflect(v);
        v("explodeRadius", explodeRadius);
    }

    void Explode(engine::GameObject* go) override;
};

}  // namespace BoltfallGame
