/*
 * Feeds both sightings and touches of an untied hero or girl into a full Attack, with its timer,
 * laugh and aim.
 */
#include "src/game/characters/MadScientist.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MadScientist, "MadScientist");

bool MadScientist::CheckHitTarget(engine::GameObject* obj) {
    auto* c = obj ? obj->GetComponent<Character>() : nullptr;
    if (c && !c->IsTiedUp() && (c->GetRole() == ROLE::GIRL || c->GetRole() == ROLE::MAIN_CHAR))
        Attack(*c, true);
    return false;
}

void MadScientist::TriggerHitOtherCharacter(Character* other) {
    // A touch during an attack is dropped, so it cannot reset the timer or change the aim.
    if (!other || other->IsTiedUp() || state == STATE::ATTACK ||
        (other->GetRole() != ROLE::GIRL && other->GetRole() != ROLE::MAIN_CHAR))
        return;
    Attack(*other, true);
}

}  // namespace BoltfallGame
