/*
 * Common part of the throwers: wires the animation's throw event to the subclass's projectile and
 * prepares the pools.
 */
#include "src/game/characters/TransformingThrower.h"

namespace BoltfallGame {

void TransformingThrower::OnCreate() {
    Opponent::OnCreate();
    if (animator) catcher = animator->GetComponent<HumanAnimationCatcher>();
}

void TransformingThrower::SetUpPools() {
    SetUpProjectilePools();
    game->InitializeExplosionPool();
}

void TransformingThrower::Subscribe() {
    // Needs the catcher found in OnCreate. Throws() is asked at the event, so each subclass
    // supplies its own projectile.
    catcher->ThrowEvent = [this] {
        // The throw happens once per attack, however long the attack is held.
        ResetTrigger("attack");
        Throw(Throws());
    };
}

void TransformingThrower::TriggerDead() {
    // Only the first death resets the count; a repeated call leaves a running dissolve alone.
    if (state != STATE::DEAD) ticker = 0;
    Opponent::TriggerDead();
}

bool TransformingThrower::TargetStands() const {
    const Character* t = target.Get();
    return t && !t->IsDeleted();
}

}  // namespace BoltfallGame
