/*
 * Filters a trigger contact by layer, component and role, and latches isUntied before acting, so
 * the release runs once. Unset references are skipped one by one.
 */
#include "src/game/hazards/ChairItem.h"

#include "engine/core/FieldIO.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ChairItem, "ChairItem");

void ChairItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!game || isUntied) return;
    engine::GameObject& obj = other.gameObject();
    if (obj.layer() != game->CharacterLayer()) return;
    auto* character = obj.GetComponent<Character>();
    // The collider may sit on a body part without a Character, so the object owning its rigidbody
    // is tried next.
    if (!character && other.attachedRigidbody())
        character = other.attachedRigidbody()->GetComponent<Character>();
    if (!character || character->GetRole() != ROLE::MAIN_CHAR) return;
    isUntied = true;
    if (chairAnimator) chairAnimator->SetTrigger("fall");
    if (rope) rope->SetActive(false);
    if (girl) {
        // She leaves the chair's hierarchy before being released, so she no longer depends on the
        // chair object.
        engine::GameObject* parent = gameObject().Parent();
        girl->transform().SetParent(parent ? &parent->transform() : nullptr, true);
        girl->TriggerUnTieFromChair();
    }
}

}  // namespace BoltfallGame
