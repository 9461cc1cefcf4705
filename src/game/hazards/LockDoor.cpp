#include "src/game/hazards/LockDoor.h"

#include <glm/glm.hpp>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "src/core/HapticFeedback.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(LockDoor, "LockDoor");

void LockDoor::OnOpenDoor() {
    if (isDoorOpen) return;
    isDoorOpen = true;
    StartRoutine(OpenRoutine());
}

engine::Routine LockDoor::OpenRoutine() {
    // The key moves by the growing fraction t of what is left each frame: a quick ease-in that
    // lands in front of the lock when t reaches 1.
    for (float t = 0; t <= 1 && objKey; t += engine::Time::deltaTime()) {
        engine::Transform& key = objKey->transform();
        const engine::Vec3 lock = (tfMiddlePosition ? tfMiddlePosition->position() : transform().position()) +
                                  engine::Vec3(0, 0, -1);
        key.SetPosition(glm::mix(key.position(), lock, t));
        key.SetLocalScale(glm::mix(key.localScale(), engine::Vec3(KEY_SCALE), t));
        co_await engine::NextFrame{};
    }
    if (objKey) world().Destroy(objKey.Get());
    co_await engine::WaitSeconds(OPEN_DELAY);
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    if (tfDoor) tfDoor->gameObject().SetActive(false);
}

}  // namespace BoltfallGame
