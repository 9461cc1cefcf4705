#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A bomb that blows up what it touches: a live character dies, floor spikes are torn away, another
// bomb goes off with it. The explosion itself harms nobody; only what the bomb touched is hit.
//
// States: armed --Explode()--> exploded (deactivated; `objExp` left showing where it was).
class Bomb : public GameItem {
  public:
    engine::Ref<engine::GameObject> objExp;  // the explosion visual, inactive until it goes off

    template <class V>
    void Reflect(V& v) {
        v("objExp", objExp);
    }

    // Also called by the guns whose ray hits the bomb. Only the first call has an effect.
    void Explode();
    bool IsExplode() const { return isExplode; }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    bool isExplode = false;
};

}  // namespace BoltfallGame
