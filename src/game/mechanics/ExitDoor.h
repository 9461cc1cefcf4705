#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// The door the hero walks out through to win. The hero, on reaching the door's end point, starts
// the door routine once; the level is won when the routine ends (a loss decided meanwhile stands,
// since the first outcome of a run is the one that counts).
//
// Door routine: "open", door sound, 0.3 s; the hero is taken under the door's node, walks to its
// middle (t += 2 dt per frame) and steps inside (t += 3 dt); "close", 0.5 s; win. If the door or
// the hero is gone on the way, the level is won at once.
class ExitDoor : public GameItem {
  public:
    static constexpr float OPEN_WAIT = 0.3f;
    static constexpr float CLOSE_WAIT = 0.5f;
    static constexpr float WALK_IN_RATE = 2.f;
    static constexpr float STEP_INSIDE_RATE = 3.f;

    engine::Ref<engine::Animator> _doorAnim;
    engine::Ref<engine::Transform> tfPhysicChecking;

    template <class V>
    void Reflect(V& v) {
        v("_doorAnim", _doorAnim);
        v("tfPhysicChecking", tfPhysicChecking);
    }

    // The hero (`character` is his scene object) has reached the end point; only the first call
    // counts.
    void OnAnimationStart(engine::GameObject* character);
    bool IsActiveAnimation() const { return isActiveAnimation; }
    bool IsRoutineDone() const { return routineDone_; }

  protected:
    void OnCreate() override;

  private:
    engine::Routine DoorRoutine(engine::Ref<engine::GameObject> character);
    // Moves the character's local position towards `target` by the growing fraction t each frame
    // until t reaches 1.
    engine::Routine Approach(engine::Ref<engine::GameObject> character, engine::Vec3 target, float rate);
    void Finish();

    bool isActiveAnimation = false;
    bool routineDone_ = false;
};

}  // namespace BoltfallGame
