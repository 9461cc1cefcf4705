#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "src/game/mechanics/DissolveEffect.h"
#include "src/game/projectiles/Bullet.h"

namespace BoltfallGame {

// A projectile that spins in flight and, once it has hit, lies still for half a second and then
// dissolves over the next half before it returns to its pool (the booger and the football).
class DissolvingBullet : public Bullet {
  public:
    static constexpr float DISAPPEAR_TIMER = 1.0f;

    engine::Ref<engine::Animator> rotationAnimatior;  // the spin
    engine::Ref<engine::Renderer> meshRenderer;       // the model; renderers below it dissolve too
    engine::TextureRef dissolveTexture;               // none: the shader's own noise

    template <class V>
    void Reflect(V& v) {
        Bullet::Reflect(v);
        v("rotationAnimatior", rotationAnimatior);
        v("meshRenderer", meshRenderer);
        v("dissolveTexture", dissolveTexture);
    }

    void BeginGame() override;
    void UpdateGame(float dt) override;

  protected:
    void SetSpin(float speed) {
        if (rotationAnimatior) rotationAnimatior->speed = speed;
    }
    // Runs the lie-then-dissolve step of the update.
    void DissolveStep(float dt);

    DissolveEffect materials;
    float ticker = 0;
};

}  // namespace BoltfallGame
