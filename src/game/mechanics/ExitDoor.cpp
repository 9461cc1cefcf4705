/*
 * Plays the hero's exit as a single routine and reports the win at its end. DoorRoutine uses
 * Approach twice, once for each part of the walk, and its early returns go through Finish as well.
 * The hero can vanish during a wait, so his reference is tested again before he is used.
 */
#include "src/game/mechanics/ExitDoor.h"

#include <glm/glm.hpp>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "src/core/HapticFeedback.h"
#include "src/core/Logger.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ExitDoor, "ExitDoor");

void ExitDoor::OnCreate() {
    GameItem::OnCreate();
    // The end point stays upright whatever the door's own rotation.
    if (tfPhysicChecking) tfPhysicChecking->SetRotation(engine::Quat(1, 0, 0, 0));
    // The door still lets the hero through and wins without one; it only does not move.
    if (!_doorAnim)
        Zandor::Logger::Error("'" + gameObject().Path() + "' has no door animation", "[ExitDoor]");
}

void ExitDoor::OnAnimationStart(engine::GameObject* character) {
    if (isActiveAnimation) return;
    isActiveAnimation = true;
    StartRoutine(DoorRoutine(engine::Ref<engine::GameObject>(character)));
}

engine::Routine ExitDoor::DoorRoutine(engine::Ref<engine::GameObject> character) {
    if (_doorAnim) _doorAnim->SetTrigger("open");
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(Zandor::ExSoundIDs::SFX_EXITDOOR);
    co_await engine::WaitSeconds(OPEN_WAIT);
    if (!gameObject().activeInHierarchy() || !character) {
        Finish();
        co_return;
    }
    engine::Transform& node = character->transform();
    // Keeping the world pose stops the hero from jumping. From here on his position is local to
    // the door, where x = 0 is the middle.
    node.SetParent(&transform(), true);
    const engine::Vec3 at = node.localPosition();
    co_await Approach(character, {0, at.y, at.z}, WALK_IN_RATE);
    if (!character) {
        Finish();
        co_return;
    }
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactHeavy);
    co_await Approach(character, {0, character->transform().localPosition().y, 1}, STEP_INSIDE_RATE);
    if (_doorAnim) _doorAnim->SetTrigger("close");
    co_await engine::WaitSeconds(CLOSE_WAIT);
    Finish();
}

// Each step covers the fraction t of the distance still left, so the steps compound. At rate 2 and
// 0.125 s frames, t is 0, 0.25, 0.5 and 0.75, leaving 0.75 x 0.5 x 0.25, about 9 percent of the
// way.
engine::Routine ExitDoor::Approach(engine::Ref<engine::GameObject> character, engine::Vec3 target,
                                   float rate) {
    for (float t = 0; t < 1 && character; t += rate * engine::Time::deltaTime()) {
        engine::Transform& node = character->transform();
        node.SetLocalPosition(glm::mix(node.localPosition(), target, t));
        co_await engine::NextFrame{};
    }
}

void ExitDoor::Finish() {
    routineDone_ = true;
    SetWin();
}

}  // namespace BoltfallGame
