#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace BoltfallGame {

// The coin counter of a level: a change of coins plays its "active" pulse once; changes during
// the pulse are absorbed until the pulse's animation event calls OnAnimationDone.
class InGameMoney : public engine::Component {
  public:
    engine::Ref<engine::Animator> _animator;  // this object's animator when not set
    bool isRunning = false;

    template <class V>
    void Reflect(V& v) {
        v("_animator", _animator);
    }

    void OnMoneyChange();
    void OnAnimationDone();

  protected:
    void OnDisable() override { isRunning = false; }
};

}  // namespace BoltfallGame
