/*
 * Switches a football between a kinematic flight and a dynamic bounce. BeginGame restores the
 * flight setup, with the hit collider on and the ground collider off; Explode reverses it, pushes
 * the ball back and restarts the dissolve timer.
 */
#include "src/game/projectiles/Football.h"

#include "engine/core/FieldIO.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/LevelController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Football, "Football");

void Football::BeginGame() {
    DissolvingBullet::BeginGame();
    if (body && !body->isKinematic()) {
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetVelocity({0, 0});
    }
    if (hitCollider) hitCollider->SetEnabled(true);
    if (groundCollider) groundCollider->SetEnabled(false);
}

void Football::Explode(engine::GameObject* go) {
    if (isExplode) return;
    if (hitCollider) hitCollider->SetEnabled(false);
    if (groundCollider) groundCollider->SetEnabled(true);
    Bullet::Explode(go);
    ticker = 0;
    if (body) {
        // The body must be dynamic before AddForce, which does not move a kinematic one.
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetVelocity({0, 0});
        const engine::Vec2 along{direction.x, direction.y};
        // A zero direction gets no push, since normalising it would divide by zero.
        if (glm::length(along) > 0) body->AddForce(-glm::normalize(along) * bounceBackForce);
    }
    SetSpin(0);
    if (!game) return;
    PlayImpact();
    auto* c = go ? go->GetComponent<Character>() : nullptr;
    if (!c) return;
    if (c->deadFXPoint) game->GenerateHitFXAt(c->deadFXPoint->position());
    c->TriggerPain();
}

}  // namespace BoltfallGame
