/*
 * Leaves the kill to StrikeLiveCharacter and hides vanishing spikes only when it returns a victim,
 * so a dead body doesn't use them up.
 */
#include "src/game/hazards/GroundSkipes.h"

#include "engine/core/FieldIO.h"
#include "src/game/hazards/HazardContact.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GroundSkipes, "GroundSkipes");

void GroundSkipes::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!game) return;
    if (StrikeLiveCharacter(*game, collision) && isDisappear) gameObject().SetActive(false);
}

}  // namespace BoltfallGame
