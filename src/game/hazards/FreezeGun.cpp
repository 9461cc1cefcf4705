/*
 * Fills in the ice side of the shared gun: the base class's ray check calls HitCharacter, which
 * fires the gun through OnFreeze, freezes the victim and attaches the ice effect to it.
 */
#include "src/game/hazards/FreezeGun.h"

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/Character.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(FreezeGun, "FreezeGun");

void FreezeGun::BeginGame() {
    LineOfFireGun::BeginGame();
    if (objFreeze) objFreeze->SetActive(false);
    if (objFreezeFX) objFreezeFX->SetActive(false);
}

void FreezeGun::HitCharacter(Character& character) {
    OnFreeze();
    if (game) game->GenerateExplosionFXAt(character.transform().position());
    character.TriggerOnFreeze();
    if (engine::GameObject* fx = objFreezeFX.Get()) {
        // The world position is set first and the parent second, so the effect starts 0.85 above
        // the character's origin and then follows it.
        fx->transform().SetPosition(character.transform().position() + engine::Vec3(0, FREEZE_FX_HEIGHT, 0));
        fx->transform().SetParent(&character.transform(), true);
        fx->SetActive(true);
        // The effect outlasts the gun (1 s against 0.6 s), which is why it hangs under the
        // character.
        world().Destroy(fx, FREEZE_FX_TIME);
    }
}

void FreezeGun::OnFreeze() {
    isHitSomeThing = true;
    ShowBlast(objFreeze.Get());
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sound->PlaySFX(Zandor::ExSoundIDs::SFX_ICE_BLOW);
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    StartRoutine(EndOfGun());
}

}  // namespace BoltfallGame
