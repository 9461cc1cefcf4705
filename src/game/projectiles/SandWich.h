#pragma once

#include "src/game/projectiles/Bullet.h"

namespace BoltfallGame {

// A thrown sandwich: the character it hits turns into a fat man. It returns to its pool at once.
class SandWich : public Bullet {
  public:
    template <class V>
    void Reflect(V& v) {
        Bullet::Reflect(v);
    }

    void Explode(engine::GameObject* go) override;
};

}  // namespace BoltfallGame
