/*
 * Fills in the fire side of the shared gun: the base class's ray check calls HitCharacter, which
 * ignites the victim, and OnFire then shows the flame and starts the gun's removal.
 */
#include "src/game/hazards/FireGun.h"

#include "engine/core/FieldIO.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/Character.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(FireGun, "FireGun");

void FireGun::BeginGame() {
    LineOfFireGun::BeginGame();
    if (objFire) objFire->SetActive(false);
}

void FireGun::HitCharacter(Character& character) {
    character.TriggerOnFire();
    if (game) game->GenerateExplosionFXAt(character.transform().position());
    OnFire();
}

void FireGun::OnFire() {
    // Once set, the base UpdateGame stops casting, so no later update hits again or starts a
    // second EndOfGun.
    isHitSomeThing = true;
    ShowBlast(objFire.Get());
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sound->PlaySFX(Zandor::ExSoundIDs::SFX_FLAME_THROWER);
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    if (game) game->GenerateExplosionFXAt(transform().position());
    StartRoutine(EndOfGun());
}

}  // namespace BoltfallGame
