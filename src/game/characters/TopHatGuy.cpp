/*
 * Drives the suitor by what he sees and touches. Sight of the hero starts an attack and sight of a
 * girl a chase; touching her leads to Court, which installs the callback her slap will use. From
 * there animation events carry the scene on to TriggerGetSlap, and UpdateGame counts down to the
 * loss.
 */
#include "src/game/characters/TopHatGuy.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/HapticFeedback.h"
#include "src/game/characters/Human.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(TopHatGuy, "TopHatGuy");

void TopHatGuy::OnCreate() {
    TransformingThrower::OnCreate();
    if (animator) handler = animator->GetComponent<CharacterTemplate>();
}

void TopHatGuy::Subscribe() {
    TransformingThrower::Subscribe();
    // Reads the target when the give animation ends, not now, so it reaches the girl that Court
    // stored and does nothing if she is gone.
    catcher->GiveItemEndEvent = [this] {
        if (Character* t = target.Get()) t->TriggerSlap();
    };
}

bool TopHatGuy::CheckHitTarget(engine::GameObject* obj) {
    auto* c = obj ? obj->GetComponent<Character>() : nullptr;
    if (!c || c->IsTiedUp()) return false;
    if (c->GetRole() == ROLE::GIRL) {
        // He runs to her without a word; she becomes his target only when he reaches her.
        if (state != STATE::ATTACK) Chase(*c, false, false);
    } else if (c->GetRole() == ROLE::MAIN_CHAR) {
        Attack(*c, true);
    }
    // False in every case, even when a chase or an attack has just begun.
    return false;
}

void TopHatGuy::TriggerHitOtherCharacter(Character* other) {
    // The state test keeps a touch from restarting a courtship or an attack already under way.
    if (!other || other->IsTiedUp() || (state != STATE::WALK && state != STATE::CHASING)) return;
    if (other->GetRole() == ROLE::MAIN_CHAR)
        Attack(*other, true);
    else if (other->GetRole() == ROLE::GIRL)
        Court(*other);
}

void TopHatGuy::Court(Character& girl) {
    SetState(STATE::GIVE);
    target = &girl;
    if (auto* human = dynamic_cast<Human*>(&girl)) {
        // A handle, so that a slap landing after he is gone does nothing.
        human->slapCallback = [self = engine::Ref<TopHatGuy>(this)] {
            if (TopHatGuy* guy = self.Get()) guy->TriggerGetSlap();
        };
    }
    AttachedHeartItem();
    // Set last: once locked, the change to GIVE above would be refused.
    isWaitingLose = true;
}

void TopHatGuy::AttachedHeartItem() {
    if (!heartTemplate || !handler) return;
    if (engine::GameObject* heart = world().Instantiate(*heartTemplate))
        handler->AttachedToLeftHand(heart->transform(), false);
}

void TopHatGuy::TriggerGetSlap() {
    // The one change the outcome lock lets through; the lock stays set.
    const bool locked = isWaitingLose;
    isWaitingLose = false;
    SetState(STATE::BEING_SLAP);
    isWaitingLose = locked;
    ticker = 0;
    if (game && deadFXPoint) game->GenerateHitFXAt(deadFXPoint->position());
    PlayHurt();
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactMedium);
}

void TopHatGuy::UpdateGame(float dt) {
    TransformingThrower::UpdateGame(dt);
    // The upper bound makes the loss fire once: after the ticker has crossed the limit, later
    // frames skip this block.
    if (state == STATE::BEING_SLAP && ticker < SLAPPED_TIMER) {
        ticker += dt;
        if (ticker >= SLAPPED_TIMER) SetLose();
    }
}

}  // namespace BoltfallGame
