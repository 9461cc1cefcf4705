#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/projectiles/DissolvingBullet.h"

namespace BoltfallGame {

// A thrown football. It hurts the character it hits, bounces back the way it came, falls, and
// dissolves where it lies. In flight its body is kinematic with the hit collider; after the hit
// it is dynamic with the ground collider.
class Football : public DissolvingBullet {
  public:
    static constexpr float bounceBackForce = 500;

    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Collider2D> hitCollider;
    engine::Ref<engine::Collider2D> groundCollider;

    template <class V>
    void Reflect(V& v) {
        DissolvingBullet::Reflect(v);
        v("body", body);
        v("hitCollider", hitCollider);
        v("groundCollider", groundCollider);
    }

    void BeginGame() override;
    void Explode(engine::GameObject* go) override;
};

}  // namespace BoltfallGame
