/*
 * Asks the path each frame for the next position and derives the rest from the difference: a
 * changed position moves and turns the model, an unchanged one means it stands. Animation triggers
 * fire only when isWalking flips, not every frame.
 */
#include "src/game/characters/CharacterMoving.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CharacterMoving, "CharacterMoving");

void CharacterMoving::OnUpdate() {
    if (!display) return;
    const float dt = engine::Time::deltaTime();
    const engine::Quat current = display->rotation();
    // Starts as the current rotation, so a model that stops in the middle of a turn keeps the
    // angle it has reached.
    engine::Quat wanted = current;
    if (path) {
        const engine::Vec3 cur = display->position();
        const engine::Vec3 next = path->GetPosition(dt, cur);
        // Compared exactly: a tiny drift from the path still counts as walking.
        if (next != cur) {
            const engine::Vec3 along = next - cur;
            // Straight up or down there is no look rotation with world up: keep the facing.
            if (glm::length(glm::cross(along, engine::Vec3(0, 1, 0))) > 1e-6f)
                wanted = glm::quatLookAtLH(glm::normalize(along), engine::Vec3(0, 1, 0));
            display->SetPosition(next);
            if (!isWalking) {
                isWalking = true;
                Trigger("walk");
            }
        } else if (isWalking) {
            isWalking = false;
            Trigger("idle");
        }
    }
    if (wanted != current)
        display->SetRotation(glm::slerp(current, wanted, glm::clamp(dt * ROTATE_RATE, 0.f, 1.f)));
}

void CharacterMoving::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

}  // namespace BoltfallGame
