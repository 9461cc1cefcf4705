/*
 * Records a toilet's occupied and hidden states, with a flush sound and a hide animation.
 */
#include "src/game/mechanics/Toilet.h"

#include "engine/core/FieldIO.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Toilet, "Toilet");

void Toilet::SetOccupied(bool occupied) {
    isOccupied = occupied;
    if (!occupied) return;
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(Zandor::ExSoundIDs::SFX_TOILET_FLUSH);
}

void Toilet::Hide() {
    // Repeated calls must not trigger the animation a second time.
    if (isHidden) return;
    isHidden = true;
    if (animator) animator->SetTrigger("hide");
}

}  // namespace BoltfallGame
