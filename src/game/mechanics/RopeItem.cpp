/*
 * Draws the rope each frame and cuts it once, when a swipe crosses the holder-to-item segment or
 * CutTheRope is called directly. BeginGame registers the rope with the level controller, and
 * isRopeCut stops both the drawing and any further cut.
 */
#include "src/game/mechanics/RopeItem.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/Utils.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(RopeItem, "RopeItem");
ENGINE_REGISTER_METHOD(RopeItem, CutTheRope);

void RopeItem::OnCreate() {
    GameItem::OnCreate();
    if (ropeLine && holder && item) ropeLine->SetPositions({holder->position(), item->position()});
    deadZoneLayer = engine::LayerMask::NameToLayer("DeadZone");
}

void RopeItem::BeginGame() {
    GameItem::BeginGame();
    if (game) game->AddRopeItem(this);
}

void RopeItem::OnUpdate() {
    // Point 0 stays where the holder was when the rope was made.
    if (isRopeCut || !ropeLine || !item || ropeLine->positionCount() < 2) return;
    ropeLine->SetPosition(1, item->position());
}

void RopeItem::CheckCut(const engine::Vec3& from, const engine::Vec3& to) {
    if (!holder || !item) return;
    if (Zandor::Utils::IsIntersect2D(from, to, holder->position(), item->position())) CutTheRope();
}

void RopeItem::CutTheRope() {
    if (isRopeCut) return;
    if (distanceJoint) distanceJoint->SetEnabled(false);
    if (ropeLine) ropeLine->SetPositionCount(0);
    // Set before the event is invoked, so a listener that calls back into CutTheRope returns at
    // once.
    isRopeCut = true;
    // Without a joint there is no hanging body to read, so the rope is cut but no event is raised.
    if (!distanceJoint) return;
    if (auto* body = distanceJoint->GetComponent<engine::Rigidbody2D>())
        RopeCutEvent.Invoke(body->velocity());
}

void RopeItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().layer() == deadZoneLayer) Delete();
}

}  // namespace BoltfallGame
