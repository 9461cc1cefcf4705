/*
 * Casts one ray per update and passes a live character it meets to the subclass through
 * HitCharacter. The subclass must then set isHitSomeThing, which ends the watch, and start
 * EndOfGun, which removes the gun. ShowBlast serves the step between.
 */
#include "src/game/hazards/LineOfFireGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/characters/Character.h"

namespace BoltfallGame {

void LineOfFireGun::OnCreate() {
    GameItem::OnCreate();
    // The icon stays upright however the gun is turned.
    if (tfIcon) tfIcon->SetRotation(engine::Quat(1, 0, 0, 0));
}

void LineOfFireGun::BeginGame() {
    GameItem::BeginGame();
    if (game) game->InitializeExplosionPool();
    raycastMask =
        static_cast<int>(engine::LayerMask::GetMask({"Character", "Obstacle", "Ground", "PinBody"}));
}

void LineOfFireGun::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    if (!game || isHitSomeThing || !tfCheckingPoint) return;
    const engine::Vec3 muzzle = tfCheckingPoint->position();
    const engine::Vec3 along = muzzle - transform().position();
    const engine::Vec2 dir{along.x, along.y};
    // A muzzle level with the gun's origin in x and y gives no direction, and normalizing a zero
    // vector would yield NaN.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        {muzzle.x, muzzle.y}, glm::normalize(dir), RAY_LENGTH, static_cast<std::uint32_t>(raycastMask));
    // A single hit is examined, so a pin or wall in front shields the character behind it until it
    // moves away.
    if (!hit || !hit.gameObject || hit.gameObject->scene() != gameObject().scene()) return;
    // A character's collider can sit on a child part, so the component is looked up on the body's
    // object first.
    engine::GameObject* owner = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
    if (Character* c = owner->GetComponent<Character>(); c && !c->IsDead()) HitCharacter(*c);
}

void LineOfFireGun::ShowBlast(engine::GameObject* blast) {
    if (!blast) return;
    blast->transform().SetParent(transform().parent(), true);
    blast->SetActive(true);
}

engine::Routine LineOfFireGun::EndOfGun() {
    co_await engine::WaitSeconds(0.5f);
    if (game) game->GenerateExplosionFXAt(transform().position());
    world().Destroy(&gameObject(), 0.1f);
}

}  // namespace BoltfallGame
