#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/game/characters/MovingPath.h"

namespace BoltfallGame {

// Walks a character model (`display`) along a MovingPath every frame, turning it towards where it
// goes and switching its animation between "walk" and "idle" as it moves or stands. Outside the
// level loop: it runs whether or not a level's run is on.
class CharacterMoving : public engine::Component {
  public:
    static constexpr float ROTATE_RATE = 10;

    engine::Ref<MovingPath> path;
    engine::Ref<engine::Transform> display;
    engine::Ref<engine::Animator> animator;

    template <class V>
    void Reflect(V& v) {
        v("path", path);
        v("display", display);
        v("animator", animator);
    }

    bool IsWalking() const { return isWalking; }

    void OnUpdate() override;

  private:
    void Trigger(const char* name);
    bool isWalking = false;
};

}  // namespace BoltfallGame
