/*
 * Turns what the hero sees and touches into states, sounds and counted targets. Sight makes him
 * turn and run, touching a girl wins her over, and an end point leads to an exit, a pick-up or a
 * dance. Two results arrive later through the animation catcher: the picked item is attached and
 * counted, and the end of the death animation loses the level.
 */
#include "src/game/characters/Zombie.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/HumanAnimationCatcher.h"
#include "src/game/mechanics/DropItem.h"
#include "src/game/mechanics/ExitDoorColliderCheck.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Zombie, "Zombie");

using Zandor::ExSoundIDs;

namespace {
void PlayHurt() {
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(ExSoundIDs::SFX_OUH);
}
}  // namespace

void Zombie::BeginGame() {
    Character::BeginGame();
    // A catcher set in the level data is kept; otherwise the one beside the animator is used.
    if (!catcher && animator) catcher = animator->GetComponent<HumanAnimationCatcher>();
    characterHandler = animator ? animator->GetComponent<CharacterTemplate>() : nullptr;
    if (catcher) {
        catcher->DeadEndEvent = [this] { OnDeadEndEvent(); };
        catcher->PickItemEvent = [this] { OnPickItemEvent(); };
    }
}

void Zombie::EndGame() {
    Character::EndGame();
    // The callbacks hold a bare pointer to this hero, so they are removed before he can go away.
    if (catcher) {
        catcher->DeadEndEvent = nullptr;
        catcher->PickItemEvent = nullptr;
    }
}

int Zombie::GetLayerMask() {
    // The hero also sees end points.
    if (raycastMask == -1)
        raycastMask = static_cast<int>(
            engine::LayerMask::GetMask({GROUND_LAYER, CHARACTER_LAYER, "PinBody", "EndPoint"}));
    return raycastMask;
}

bool Zombie::CheckHitTarget(engine::GameObject* target) {
    if (!target || (state != STATE::IDLE && state != STATE::WALK)) return false;
    // Anything on the safe-area layer attracts him; on other layers only a girl does.
    if (target->layer() != safeAreaLayer) {
        auto* c = target->GetComponent<Character>();
        if (!c || c->GetRole() != ROLE::GIRL) return false;
    }
    LookAtPos(target->transform().position());
    // Based on the start speed, not the current one, so repeated sightings do not add up: a start
    // speed of 2 gives 6 each time.
    speed = startSpeed * 3;
    return true;
}

void Zombie::TriggerHitOtherCharacter(Character* other) {
    // The other character must not be null; it is read without a test.
    switch (other->GetRole()) {
        case ROLE::GIRL:
            ticker = 0;
            LookAtPos(other->transform().position());
            SetState(STATE::WIN);
            // Both turn to face each other before she is told of the win.
            other->LookAtPos(transform().position());
            other->TriggerWin();
            if (game) game->TriggerLockedPins();
            break;
        case ROLE::BAD_BOY:
            SetState(STATE::IDLE);
            LookAtPos(other->transform().position());
            break;
        default:
            break;
    }
}

void Zombie::TriggerHitEndPoint(engine::Transform* obj) {
    if (!obj || state == STATE::DEAD || state == STATE::PICK_UP || state == STATE::DANCE ||
        state == STATE::FREEZE || isWaitingLose)
        return;
    // Forgets an earlier item, so that a later pick-up event cannot attach the wrong one.
    toiletPaper = nullptr;
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_MAN_WOO, ExSoundIDs::SFX_MAN_WOOHOO);
    // An exit door wins by itself, even over an item lying on its end point: the hero does not
    // start picking it up, since the pick-up's animation event would count a target and could win
    // the level before the door routine has ended.
    if (auto* exit = obj->GetComponent<ExitDoorColliderCheck>()) {
        SetState(STATE::EXIT_DOOR);
        if (exit->_exitDoor) exit->_exitDoor->OnAnimationStart(&gameObject());
        return;
    }
    if (obj->GetComponent<Water2D::DropItem>()) {
        SetState(STATE::PICK_UP);
        // Only remembered here; the hand takes it when the animation reaches its pick event.
        toiletPaper = obj;
        return;
    }
    SetState(STATE::DANCE);
    CountTarget();
}

void Zombie::OnPickItemEvent() {
    if (toiletPaper) {
        if (auto* rb = toiletPaper->GetComponent<engine::Rigidbody2D>()) {
            // Stops the item and takes it out of the simulation, so that gravity and contacts do
            // not pull it from the hand.
            rb->SetVelocity({0, 0});
            rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        }
        if (auto* col = toiletPaper->GetComponent<engine::CircleCollider2D>()) col->SetEnabled(false);
        if (characterHandler) {
            characterHandler->AttachedToRightHand(*toiletPaper, false);
            // Local values count from the new parent, so the position is zeroed after attaching,
            // which puts the item at the hand's origin.
            toiletPaper->SetLocalPosition({0, 0, 0});
            toiletPaper->SetLocalRotation(engine::Quat(1, 0, 0, 0));
        }
    }
    // Outside the test above, so the target counts even if the item has vanished meanwhile.
    CountTarget();
}

void Zombie::CountTarget() {
    if (game) game->CheckTarget();
}

void Zombie::TriggerDead() {
    Character::TriggerDead();
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    PlayHurt();
}

void Zombie::TriggerPanic() {
    // Without this, repeated triggers would replay the sound and vibration and keep setting the
    // ticker back to zero.
    if (state == STATE::PANIC) return;
    Character::TriggerPanic();
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    PlayHurt();
    ticker = 0;
}

void Zombie::TriggerPain() {
    Character::TriggerPain();
    PlayHurt();
}

void Zombie::TriggerHitDeadZone() {
    Character::TriggerHitDeadZone();
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_MAN_SAD_1, ExSoundIDs::SFX_MAN_SAD_2);
    // The loss is immediate here; no animation is awaited as it is after a death.
    SetLose();
}

}  // namespace BoltfallGame
