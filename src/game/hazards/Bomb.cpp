#include "src/game/hazards/Bomb.h"

#include "engine/core/FieldIO.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"
#include "src/game/characters/Character.h"
#include "src/game/hazards/GroundSkipes.h"
#include "src/game/hazards/HazardContact.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Bomb, "Bomb");

void Bomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!game || isExplode) return;
    if (auto* character = OnOtherSide<Character>(collision)) {
        if (character->IsDead()) return;
        character->TriggerDead();
        gameObject().SetActive(false);
        Explode();
    } else if (auto* spikes = OnOtherSide<GroundSkipes>(collision)) {
        game->GenerateHitFXAt(spikes->transform().position());
        spikes->gameObject().SetActive(false);
        Explode();
    } else if (auto* other = OnOtherSide<Bomb>(collision)) {
        Explode();
        // Going inactive drops this contact's callback on the other side, so the other bomb is
        // set off from here too; it would have exploded through its own side of the contact.
        other->Explode();
    }
}

void Bomb::Explode() {
    if (isExplode) return;
    isExplode = true;
    if (objExp) {
        // Under the bomb's parent, the explosion outlives the bomb's deactivation.
        engine::GameObject* parent = gameObject().Parent();
        objExp->transform().SetParent(parent ? &parent->transform() : nullptr, true);
        objExp->SetActive(true);
    }
    gameObject().SetActive(false);
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlaySFX(Zandor::ExSoundIDs::SFX_ELECTRIC_EXPLOSION);
}

}  // namespace BoltfallGame
