#pragma once

#include "src/game/projectiles/DissolvingBullet.h"

namespace BoltfallGame {

// A thrown booger. It sticks to the hero it hits (riding on his booger holder, never dissolving)
// and panics him; anything else it hits, it lies on and dissolves.
class Booger : public DissolvingBullet {
  public:
    template <class V>
    void Reflect(V& v) {
        DissolvingBullet::Reflect(v);
    }

    void UpdateGame(float dt) override;
    void Explode(engine::GameObject* go) override;
    bool IsHitCharacter() const { return isHitCharacter; }

  private:
    bool isHitCharacter = false;  // never cleared: a booger on the hero stays there
};

}  // namespace BoltfallGame
