/*
 * Carries out what opponents have in common. BeginGame prepares the dissolve materials, the
 * animation callbacks and the pools; the step methods then set a target and a state, which
 * UpdateGame and the animation events act on later. One ticker times death, grab and attack alike,
 * so it has to start afresh for each of them. EndGame drops the callbacks and OnDestroy releases
 * the materials.
 */
#include "src/game/characters/Opponent.h"

#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/HapticFeedback.h"
#include "src/core/Logger.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame {

using Zandor::ExSoundIDs;

void Opponent::BeginGame() {
    Character::BeginGame();
    materials.Take(meshRenderer.Get());
    materials.SetUp(dissolveTexture);
    // A catcher set in the data wins over the lookup. Subscribe and Unsubscribe run only with a
    // catcher present, so overrides may use it unchecked.
    if (!catcher && animator) catcher = animator->GetComponent<HumanAnimationCatcher>();
    if (catcher) Subscribe();
    if (game) SetUpPools();
}

void Opponent::EndGame() {
    Character::EndGame();
    if (catcher) Unsubscribe();
}

void Opponent::OnDestroy() {
    Character::OnDestroy();
    materials.Release();
}

void Opponent::UpdateGame(float dt) {
    Character::UpdateGame(dt);
    switch (state) {
        case STATE::DEAD:
            // The ticker stops at the limit, so Delete() is called once. Before that, a ticker of
            // 1.4 gives a dissolve amount of 0.4.
            if (ticker < DISAPPEAR_TIMER) {
                ticker += dt;
                if (ticker >= DISAPPEAR_TIMER) {
                    ticker = DISAPPEAR_TIMER;
                    materials.SetAmount(1);
                    Delete();
                } else if (ticker > 1) {
                    materials.SetAmount(ticker - 1);
                }
            }
            break;
        case STATE::GRAB:
            if (HasGrabTimer() && ticker < FINISH_TIMER) {
                ticker += dt;
                if (ticker >= FINISH_TIMER) SetLose();
            }
            break;
        case STATE::ATTACK:
            // Once past the limit the ticker no longer passes this test, so OnAttackEnd is not
            // repeated each frame if the state change was refused.
            if (ticker < AttackTimer()) {
                ticker += dt;
                if (ticker >= AttackTimer()) OnAttackEnd();
            }
            break;
        default:
            break;
    }
}

bool Opponent::TargetStands() const {
    const Character* t = target.Get();
    return t && !t->IsDeleted() && !t->IsDead();
}

void Opponent::OnAttackEnd() {
    if (TargetStands()) {
        SetState(speed != 0 ? STATE::WALK : STATE::IDLE);
    } else {
        SetState(STATE::WIN);
        target = nullptr;
    }
}

void Opponent::TriggerDead() {
    // A second blow must not repeat the death or the cry.
    if (state == STATE::DEAD) return;
    Character::TriggerDead();
    PlayHurt();
}

void Opponent::TriggerHitDeadZone() {
    Character::TriggerHitDeadZone();
    PlayHurt();
    // A fall removes the opponent at once, without waiting for the dissolve.
    Delete();
}

// ---- the steps -------------------------------------------------------------------------------------

void Opponent::Attack(Character& c, bool full) {
    target = &c;
    LookAtPos(c.transform().position());
    SetState(STATE::ATTACK);
    // The short form stops here and leaves throwDirection as it was.
    if (!full) return;
    ticker = 0;
    PlayLaugh();
    const engine::Vec3 from = display ? display->position() : transform().position();
    const engine::Vec3 to = c.transform().position() - from;
    // A target at the very same spot has no direction, and normalizing a zero vector would give
    // invalid numbers, so the previous aim is kept.
    if (glm::length(to) > 0) throwDirection = glm::normalize(to);
}

void Opponent::Chase(Character& c, bool setTarget, bool laugh) {
    if (setTarget) target = &c;
    // Taken from startSpeed, so chasing again does not speed it up further: 1.5 always gives 6.
    speed = startSpeed * 4;
    LookAtPos(c.transform().position());
    SetState(STATE::CHASING);
    if (laugh) PlayLaugh();
}

void Opponent::Grab(Character& c) {
    LookAtPos(c.transform().position());
    target = &c;
    SetState(STATE::GRAB);
    PlayLaugh();
    // Gives the grab its full FINISH_TIMER before the level is lost.
    ticker = 0;
}

void Opponent::Throw(void (LevelController::*thrower)(const engine::Vec3&, const engine::Vec3&,
                                                      engine::GameObject*)) {
    if (!game) return;
    // The throw uses the stored direction and does not aim again at the target.
    const engine::Vec3 from = deadFXPoint ? deadFXPoint->position() : transform().position();
    (game.Get()->*thrower)(from, throwDirection, &gameObject());
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(ExSoundIDs::SFX_THIEF_THROW);
}

void Opponent::Catch() {
    Character* t = target.Get();
    if (!t) return;
    // Both ends are checked before anything is moved, so a failed catch leaves the girl's model
    // and state as they were.
    if (!t->display || !dummyParents)
        throw std::runtime_error("cannot catch '" + t->gameObject().name() + "': no " +
                                 (t->display ? "holder on '" + gameObject().name() + "'" : "model"));
    // The girl's model now rides in the opponent's arms.
    t->display->SetParent(dummyParents.Get(), false);
    t->TriggerDetected();
}

void Opponent::OnCatchedEvent() {
    try {
        Catch();
    } catch (const std::exception& e) {
        if (!CatchesFailures()) {
            // Nothing takes the failure: only this catch stops.
            engine::Log::Error(std::string("Catch failed: ") + e.what());
            return;
        }
        Zandor::Logger::Error(e.what(), Zandor::Logger::TAG);
        // A level that already has its outcome is not lost a second time.
        if (game && !HasEnd()) SetLose();
    }
}

void Opponent::OnPunchedHitEvent() {
    // The target may be gone by the time the punch lands; the sound and the vibration still play.
    if (Character* t = target.Get()) {
        t->TriggerDead();
        if (game && t->deadFXPoint) game->GenerateHitFXAt(t->deadFXPoint->position());
    }
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_IMPACT_HARD_1, ExSoundIDs::SFX_IMPACT_HARD_3);
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactMedium);
}

void Opponent::PlayLaugh() {
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_THIEF_LAUGH_1, ExSoundIDs::SFX_THIEF_LAUGH_2);
}

void Opponent::PlayHurt() {
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(ExSoundIDs::SFX_THIEF_HURT_1, ExSoundIDs::SFX_THIEF_HURT_2);
}

}  // namespace BoltfallGame
