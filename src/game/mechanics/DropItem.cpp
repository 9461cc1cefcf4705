#include "src/game/mechanics/DropItem.h"

#include "engine/core/FieldIO.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/HapticFeedback.h"

namespace BoltfallGame::Water2D {

ENGINE_REGISTER_COMPONENT(DropItem, "DropItem");

void DropItem::OnCreate() {
    GameItem::OnCreate();
    paperLayer = engine::LayerMask::NameToLayer("EndPoint");
    waterLayer = engine::LayerMask::NameToLayer("Water");
    deadZoneLayer = engine::LayerMask::NameToLayer("DeadZone");
}

void DropItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (dropType == DROP_TYPE::GAS) return;
    // A burned drop is already gone for the player: it takes no second drop with it, so drops burn
    // in pairs even when several touch in one step.
    if (isBurned) return;
    engine::GameObject* other =
        collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    if (!other) return;
    const int layer = other->layer();
    if (layer != waterLayer && layer != paperLayer) return;
    auto* drop = other->GetComponent<DropItem>();
    if (!drop || drop->isBurned || drop->dropType == dropType) return;
    SelfBurned();
    drop->SelfBurned();
}

void DropItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().layer() != deadZoneLayer) return;
    Delete();
    ReportDead();
}

void DropItem::SelfBurned() {
    if (isBurned) return;
    isBurned = true;
    if (game) game->GenerateSmokeFXAt(transform().position());
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactLight);
    Delete();
    ReportDead();
}

void DropItem::ReportDead() {
    // Once per drop: a second dead-zone collider, or a dead zone after burning, would otherwise
    // count the same drop twice and end a paper level while paper is left.
    if (reported_) return;
    reported_ = true;
    if (itemDeadEvent) itemDeadEvent();
}

}  // namespace BoltfallGame::Water2D
