/*
 * Settles the key's fate on its first deciding contact: a live hero opens the linked door, water
 * loses the level. Both outcomes go through Freeze, whose isCollect flag makes the contact handler
 * ignore whatever touches the key afterwards. BeginGame has to run first, because it looks up the
 * body and the layer number used here.
 */
#include "src/game/hazards/LockDoorKey.h"

#include "engine/core/FieldIO.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "src/game/characters/Zombie.h"
#include "src/game/hazards/HazardContact.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(LockDoorKey, "LockDoorKey");

void LockDoorKey::BeginGame() {
    GameItem::BeginGame();
    _rid2D = GetComponent<engine::Rigidbody2D>();
    WaterLayer = engine::LayerMask::NameToLayer("Water");
}

void LockDoorKey::Freeze() {
    isCollect = true;
    if (!_rid2D) return;
    _rid2D->SetBodyType(engine::RigidbodyType2D::Static);
    _rid2D->SetSimulated(false);
}

void LockDoorKey::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (isCollect) return;
    if (auto* hero = OnOtherSide<Zombie>(collision); hero && !hero->IsDead()) {
        Freeze();
        if (_lockdoor) _lockdoor->OnOpenDoor();
        return;
    }
    const engine::GameObject* other =
        collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    if (!other || other->layer() != WaterLayer || WaterLayer < 0) return;
    Freeze();
    // The smoke moves to the key's parent, or to the scene root without one, so that it is not
    // destroyed along with the key.
    if (objSmoke) {
        engine::GameObject* parent = gameObject().Parent();
        objSmoke->SetActive(true);
        objSmoke->transform().SetParent(parent ? &parent->transform() : nullptr, true);
    }
    SetLose();
    world().Destroy(&gameObject());
}

}  // namespace BoltfallGame
