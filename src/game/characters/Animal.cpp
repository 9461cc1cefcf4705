/*
 * Drives a hunting character through contacts, an animation callback and the frame update. Seeing
 * or touching prey stores it in target, and the later hit callback kills whatever target refers to
 * at that moment. The attack and the dissolve share one ticker, so each of them starts by setting
 * it back to zero.
 */
#include "src/game/characters/Animal.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/Bear.h"
#include "src/game/characters/Tiger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Animal, "Animal");
ENGINE_REGISTER_COMPONENT(Bear, "Bear");
ENGINE_REGISTER_COMPONENT(Tiger, "Tiger");
ENGINE_REGISTER_METHOD(Animal, OnAttackHit);

void Animal::OnCreate() {
    Character::OnCreate();
    if (animator) catcher = animator->GetComponent<HumanAnimationCatcher>();
}

void Animal::BeginGame() {
    Character::BeginGame();
    // Materials are gathered only while the list is empty, so beginning again does not add them
    // twice.
    if (materials.empty() && meshRenderer) {
        for (engine::Renderer* r : meshRenderer->gameObject().GetComponentsInChildren<engine::Renderer>(true))
            for (const engine::MaterialRef& m : r->materials())
                if (m) materials.push_back(m);
    }
    for (const engine::MaterialRef& m : materials) {
        m->EnableKeyword("ENABLE_DISSOLVE");
        if (dissolveTexture) m->SetTexture("_DissolveTex", dissolveTexture);
    }
    SetDissolve(0);
    // The handler captures a raw this, so it may only be called while this animal exists.
    if (catcher) catcher->AttackHitEvent = [this] { OnAttackHit(); };
}

// The result is false even when a chase starts; the effect lies in the new state, the stored
// target and the panicking prey.
bool Animal::CheckHitTarget(engine::GameObject* targetObject) {
    Character* prey = targetObject ? targetObject->GetComponent<Character>() : nullptr;
    if (!prey || prey->IsTiedUp() || !CanBeatTarget(prey->GetRole())) return false;
    LookAtPos(prey->transform().position());
    SetState(STATE::CHASING);
    ticker = 0;
    target = prey;
    prey->TriggerPanic();
    // The prey turns away from the animal and flees.
    const engine::Vec3 p = prey->transform().position();
    // The look point mirrors the animal's position through the prey: with the animal at x = 1 and
    // the prey at x = 3, the prey faces x = 5.
    prey->LookAtPos(p + (p - transform().position()));
    return false;
}

void Animal::TriggerHitOtherCharacter(Character* other) {
    // Ignoring contacts during an attack keeps a second touch from replacing the target or
    // restarting the timer.
    if (!other || state == STATE::ATTACK || other->IsTiedUp() || !CanBeatTarget(other->GetRole())) return;
    LookAtPos(other->transform().position());
    SetState(STATE::ATTACK);
    PlayRoar();
    ticker = 0;
    target = other;
    other->SetSpeed(0);
    isWaitingLose = false;
}

void Animal::OnAttackHit() {
    ResetTrigger("attack");
    // The prey may be gone by the time the bite lands, so the reference is resolved again here.
    Character* prey = target.Get();
    if (!prey) return;
    prey->TriggerDead();
    if (game)
        game->GenerateHitFXAt(prey->deadFXPoint ? prey->deadFXPoint->position()
                                                : prey->transform().position());
}

void Animal::UpdateGame(float dt) {
    Character::UpdateGame(dt);
    if (state == STATE::ATTACK) {
        if (ticker < ATTACK_TIMER) {
            ticker += dt;
            // With dt = 0.4 the ticker goes 0.4, 0.8, 1.2, and the third update ends the attack.
            if (ticker >= ATTACK_TIMER) SetState(speed != 0 ? STATE::WALK : STATE::IDLE);
        }
    } else if (state == STATE::DEAD && ticker < DISAPPEAR_TIMER) {
        ticker += dt;
        // The first second leaves the dissolve at 0, then it follows ticker - 1, so 1.5 gives 0.5.
        // At 2 it is set to 1 and the animal is deleted.
        if (ticker >= DISAPPEAR_TIMER) {
            ticker = DISAPPEAR_TIMER;
            SetDissolve(1);
            Delete();
        } else if (ticker > 1) {
            SetDissolve(ticker - 1);
        }
    }
}

void Animal::TriggerDead() {
    // A repeated death would otherwise roar again and restart the dissolve from zero.
    if (state == STATE::DEAD) return;
    Character::TriggerDead();
    PlayRoar();
    ticker = 0;
}

void Animal::TriggerHitDeadZone() {
    Character::TriggerHitDeadZone();
    // Deletion is requested at once here, without waiting for the dissolve.
    Delete();
}

void Animal::PlayRoar() const {
    if (ANIMAL_ROAR == Zandor::ExSoundIDs::EMPTY) return;
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(ANIMAL_ROAR);
}

void Animal::SetDissolve(float amount) {
    for (const engine::MaterialRef& m : materials)
        m->SetFloat("_Amount", std::clamp(amount, 0.f, 1.f));
}

}  // namespace BoltfallGame
