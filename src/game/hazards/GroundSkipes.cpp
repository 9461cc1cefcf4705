#include "src/game/hazards/GroundSkipes.h"

#include "engine/core/FieldIO.h"
#include "src/core/HapticFeedback.h"
#include "src/game/characters/Character.h"
#include "src/game/hazards/HazardContact.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GroundSkipes, "GroundSkipes");

void GroundSkipes::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!game) return;
    auto* character = OnOtherSide<Character>(collision);
    if (!character || character->IsDead()) return;
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    if (character->deadFXPoint) game->GenerateHitFXAt(character->deadFXPoint->position());
    character->TriggerDead();
    if (isDisappear) gameObject().SetActive(false);
}

}  // namespace BoltfallGame
