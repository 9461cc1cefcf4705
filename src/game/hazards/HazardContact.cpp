/*
 * Holds the kill sequence for hazards that strike on contact; the returned pointer tells the
 * caller whether this contact killed.
 */
#include "src/game/hazards/HazardContact.h"

#include "src/core/HapticFeedback.h"
#include "src/game/characters/Character.h"

namespace BoltfallGame {

Character* StrikeLiveCharacter(LevelController& game, const engine::Collision2D& collision) {
    auto* character = OnOtherSide<Character>(collision);
    if (!character || character->IsDead()) return nullptr;
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    // The effect point is optional; without it the character still dies, just with no hit effect.
    if (character->deadFXPoint) game.GenerateHitFXAt(character->deadFXPoint->position());
    character->TriggerDead();
    return character;
}

}  // namespace BoltfallGame
