/*
 * Turns sightings, contacts and outcome triggers into changes of the girl's state, face, sound and
 * layer. BeginGame has to run before faces can change or slaps can be relayed, because it looks up
 * both helper components on the animator's object. The trigger overrides call the Character
 * version first and add her own reactions after it, and the two deadly ones end by losing the
 * level.
 */
#include "src/game/characters/Human.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/HumanAnimationCatcher.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Human, "Human");

using Zandor::ExSoundIDs;
using FaceID = CharacterTemplate::FaceID;

namespace {
void PlayGirlNo() {
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_GIRL_NO_1, ExSoundIDs::SFX_GIRL_NO_2);
}
}  // namespace

void Human::BeginGame() {
    if (animator) {
        catcher = animator->GetComponent<HumanAnimationCatcher>();
        characterHandler = animator->GetComponent<CharacterTemplate>();
    }
    // The clip's hit event goes through OnSlapEnd, which reads slapCallback when the slap lands,
    // so an opponent may install its callback after this point.
    if (catcher) catcher->SlapHitEvent = [this] { OnSlapEnd(); };
    Character::BeginGame();
}

void Human::ShowFace(int face) {
    if (characterHandler) characterHandler->SetFace(static_cast<FaceID>(face));
}

void Human::SetState(STATE s) {
    Character::SetState(s);
    // Caught: she is held where she stands, even when the change itself was refused.
    if (s == STATE::DETECTED && body) body->SetBodyType(engine::RigidbodyType2D::Static);
}

// Returns true only when she sets off towards the target. A free character counts only if it is
// the hero, a tied one whatever its role.
bool Human::CheckHitTarget(engine::GameObject* target) {
    if (!target || (state != STATE::IDLE && state != STATE::WALK)) return false;
    auto* c = target->GetComponent<Character>();
    if (!c || (c->GetRole() != ROLE::MAIN_CHAR && !c->IsTiedUp())) return false;
    LookAtPos(target->transform().position());
    if (speed == 0) {
        lastState = STATE::WALK;
        SetState(STATE::WALK);
    }
    // Based on startSpeed, not on the current speed, so repeated sightings do not add up: a
    // startSpeed of 2 gives 6 each time.
    speed = startSpeed * 3;
    return true;
}

void Human::TriggerHitOtherCharacter(Character* other) {
    // Once won over she stays won over: the hero's touch that won her must not turn her back to
    // idle when her own side of the same contact arrives after his.
    if (state == STATE::WIN || IsFalling() || other->IsFalling()) return;
    // Both cases stop her facing the other figure and differ only in the face shown. Touching
    // another girl changes nothing.
    switch (other->GetRole()) {
        case ROLE::MAIN_CHAR:
            LookAtPos(other->transform().position());
            SetState(STATE::IDLE);
            ShowFace(static_cast<int>(FaceID::HAPPY));
            break;
        case ROLE::BAD_BOY:
            LookAtPos(other->transform().position());
            SetState(STATE::IDLE);
            ShowFace(static_cast<int>(FaceID::SAD));
            break;
        default:
            break;
    }
}

void Human::TriggerWin() {
    Character::TriggerWin();
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_GIRL_HAPPY_AH_1, ExSoundIDs::SFX_GIRL_HAPPY_OOH_4);
    ShowFace(static_cast<int>(FaceID::HAPPY));
    if (game) {
        game->CheckTarget();
        if (deadFXPoint) game->GenerateDeadFXAt(deadFXPoint->position());
    }
    gameObject().SetLayer(engine::LayerMask::NameToLayer(GHOST_LAYER));
}

void Human::TriggerDetected() {
    Character::TriggerDetected();
    PlayGirlNo();
    gameObject().SetLayer(engine::LayerMask::NameToLayer(GHOST_LAYER));
}

void Human::TriggerSlap() {
    // A repeated trigger during the slap must not replay the sound.
    if (state == STATE::SLAP) return;
    SetState(STATE::SLAP);
    ShowFace(static_cast<int>(FaceID::ANGRY));
    PlayGirlNo();
}

void Human::TriggerDead() {
    Character::TriggerDead();
    SetLose();
}

void Human::TriggerHitDeadZone() {
    Character::TriggerHitDeadZone();
    PlayGirlNo();
    SetLose();
}

}  // namespace BoltfallGame
