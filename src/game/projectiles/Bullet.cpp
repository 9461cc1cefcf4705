/*
 * Moves a projectile while it flies and decides which contacts end the flight. OnCreate caches the
 * three layers, UpdateGame moves it while isExplode is false, and OnTriggerEnter2D passes a valid
 * contact to the virtual Explode. Spend, PlayImpact and TurnInto are helpers for the subclasses'
 * own hits.
 */
#include "src/game/projectiles/Bullet.h"

#include "engine/core/FieldIO.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/Character.h"

namespace BoltfallGame {

void Bullet::OnCreate() {
    GameItem::OnCreate();
    groundLayer = engine::LayerMask::NameToLayer(Character::GROUND_LAYER);
    pinLayer = engine::LayerMask::NameToLayer("PinBody");
    characterLayer = engine::LayerMask::NameToLayer(Character::CHARACTER_LAYER);
}

void Bullet::UpdateGame(float dt) {
    GameItem::UpdateGame(dt);
    // Physics is held while the next level loads: nothing flies then.
    if (!engine::Physics2D::autoSimulation() || isExplode || !gameObject().activeInHierarchy()) return;
    // At speed 4 along x, a 0.02 second step moves it 0.08 units.
    transform().Translate(direction * dt);
}

bool Bullet::IsThrower(const engine::GameObject* o) const {
    return o && owner && o == owner.Get();
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isExplode) return;
    engine::GameObject& obj = other.gameObject();
    // A figure is its body's object; its parts (feet, sight points) belong to it.
    engine::GameObject& figure = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : obj;
    // Both objects are tested because a thrower's part can be a separate object from its body.
    if (IsThrower(&obj) || IsThrower(&figure)) return;
    if (auto* c = figure.GetComponent<Character>(); c && c->IsTiedUp()) return;
    const int layer = obj.layer();
    // A character's part hands over the whole figure; ground or a pin hands over the object that
    // was touched.
    if (layer == characterLayer)
        Explode(&figure);
    else if (layer == groundLayer || layer == pinLayer)
        Explode(&obj);
}

void Bullet::Spend() {
    if (deactiveObj) deactiveObj(gameObject());
}

void Bullet::PlayImpact() {
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactMedium);
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(Zandor::ExSoundIDs::SFX_IMPACT_HARD_1, Zandor::ExSoundIDs::SFX_IMPACT_HARD_3);
}

void Bullet::TurnInto(Character& c, Figure figure) {
    if (!game) return;
    // Role, place and facing are read before TurnIntoOtherThing, so the new figure gets those held
    // at the hit.
    const bool lose = c.GetRole() == ROLE::GIRL || c.GetRole() == ROLE::MAIN_CHAR;
    const engine::Vec3 at = c.transform().position();
    const engine::Quat facing = c.display ? c.display->rotation() : c.transform().rotation();
    c.TurnIntoOtherThing();
    if (figure == Figure::DUCK)
        game->SpawnDuckAt(at, facing, lose);
    else
        game->SpawnFatGuyAt(at, facing, lose);
}

}  // namespace BoltfallGame
