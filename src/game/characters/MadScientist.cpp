#include "src/game/characters/MadScientist.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MadScientist, "MadScientist");

void MadScientist::OnCreate() {
    Opponent::OnCreate();
    if (animator) catcher = animator->GetComponent<HumanAnimationCatcher>();
}

void MadScientist::SetUpPools() {
    game->InitializePoisonPool();
    game->InitializeExplosionPool();
    game->InitializeDuckPool();
}

void MadScientist::Subscribe() {
    catcher->ThrowEvent = [this] {
        ResetTrigger("attack");
        Throw(&LevelController::ThrowPoison);
    };
}

bool MadScientist::CheckHitTarget(engine::GameObject* obj) {
    auto* c = obj ? obj->GetComponent<Character>() : nullptr;
    if (c && !c->IsTiedUp() && (c->GetRole() == ROLE::GIRL || c->GetRole() == ROLE::MAIN_CHAR))
        Attack(*c, true);
    return false;
}

void MadScientist::TriggerHitOtherCharacter(Character* other) {
    if (!other || other->IsTiedUp() || state == STATE::ATTACK ||
        (other->GetRole() != ROLE::GIRL && other->GetRole() != ROLE::MAIN_CHAR))
        return;
    Attack(*other, true);
}

void MadScientist::TriggerDead() {
    if (state != STATE::DEAD) ticker = 0;
    Opponent::TriggerDead();
}

bool MadScientist::TargetStands() const {
    const Character* t = target.Get();
    return t && !t->IsDeleted();
}

}  // namespace BoltfallGame
