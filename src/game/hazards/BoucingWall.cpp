#include "src/game/hazards/BoucingWall.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(BoucingWall, "BoucingWall");

void BoucingWall::OnCreate() {
    GameItem::OnCreate();
    defaultPos = transform().position();
}

void BoucingWall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Rigidbody2D* other = collision.rigidbody;
    if (!other) return;
    const float m = other->mass();
    const engine::Vec3 right = transform().right();
    // Which side the body came from is judged by its direction from the world origin; a body at
    // the origin itself has no direction and counts as coming from the right.
    const engine::Vec3 at = other->gameObject().transform().position();
    const float len = glm::length(at);
    const float s = len > 1e-6f ? glm::dot(at / len, right) : 0.f;
    const float give = std::min(m * OFFSET, MAX_OFFSET);
    const float side = s < 0 ? 1.f : -1.f;
    other->AddForce(engine::Vec2(right.x, right.y) * (side * boucingForce * m));
    springPos = defaultPos - right * (side * give);
    ticker = SPRING_TIMER;
    transform().SetPosition(springPos);
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(Zandor::ExSoundIDs::SFX_SPRING_BOUNCE);
}

void BoucingWall::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    if (ticker <= 0) return;
    ticker = std::max(ticker - dt, 0.f);
    const float t = ticker / SPRING_TIMER;
    // Ease-in from rest towards the sprung position, read backwards as t falls to 0: the panel
    // starts back slowly and arrives at rest when the timer runs out.
    transform().SetPosition(defaultPos + (springPos - defaultPos) * (t * t));
}

}  // namespace BoltfallGame
