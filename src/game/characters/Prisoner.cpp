/*
 * Chases an untied hero or girl on sight, then attacks the hero or grabs the girl on touch. The
 * catch and the blow themselves wait for the animation events hooked up in Subscribe.
 */
#include "src/game/characters/Prisoner.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Prisoner, "Prisoner");

void Prisoner::Subscribe() {
    catcher->CatchedEvent = [this] { OnCatchedEvent(); };
    catcher->PunchHitEvent = [this] { OnPunchedHitEvent(); };
}

void Prisoner::Unsubscribe() {
    catcher->CatchedEvent = nullptr;
    catcher->PunchHitEvent = nullptr;
}

bool Prisoner::CheckHitTarget(engine::GameObject* obj) {
    auto* c = obj ? obj->GetComponent<Character>() : nullptr;
    if (c && !c->IsTiedUp() && (c->GetRole() == ROLE::GIRL || c->GetRole() == ROLE::MAIN_CHAR))
        Chase(*c, true, true);
    return false;
}

void Prisoner::TriggerHitOtherCharacter(Character* other) {
    // Also rejects null, so the role can be read below.
    if (IgnoresTouch(other)) return;
    if (other->GetRole() == ROLE::MAIN_CHAR)
        Attack(*other, false);
    else if (other->GetRole() == ROLE::GIRL)
        Grab(*other);
    else
        return;
    // Reached only after an attack or a grab.
    if (game) game->TriggerLockedPins();
}

}  // namespace BoltfallGame
