/*
 * Connects the thrower's catcher events to its handlers and turns what it sees or touches into an
 * action: a girl in sight is chased, a touched one is grabbed, and the hero is attacked either
 * way.
 */
#include "src/game/characters/BullyGuy.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(BullyGuy, "BullyGuy");

void BullyGuy::Subscribe() {
    catcher->ThrowEvent = [this] { OnThrowEvent(); };
    catcher->CatchedEvent = [this] { OnCatchedEvent(); };
}

bool BullyGuy::CheckHitTarget(engine::GameObject* obj) {
    // Never answers true, so that both sides are looked at.
    auto* c = obj ? obj->GetComponent<Character>() : nullptr;
    // A tied girl or hero is left alone on sight, whatever the role.
    if (!c || c->IsTiedUp()) return false;
    if (c->GetRole() == ROLE::GIRL)
        Chase(*c, true, true);
    else if (c->GetRole() == ROLE::MAIN_CHAR)
        Attack(*c, true);
    return false;
}

void BullyGuy::TriggerHitOtherCharacter(Character* other) {
    if (IgnoresTouch(other)) return;
    if (other->GetRole() == ROLE::MAIN_CHAR)
        Attack(*other, true);
    else if (other->GetRole() == ROLE::GIRL)
        Grab(*other);
}

}  // namespace BoltfallGame
