#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace BoltfallGame {

// A coin icon that flies to the coin counter: placed at `from`, it bursts out in a random
// direction (up to randomDistance on each axis, cubic ease-out) for a third of `timer`, flies to
// `to` (cubic ease-in) for the rest, and then destroys its object. Points are anchored positions
// in the parent's layout space.
class MoneyAnimation : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> tfRect;  // this object's rectangle when not set
    bool isFlying = false;
    float randomDistance = 300;
    float timer = 1;

    template <class V>
    void Reflect(V& v) {
        v("tfRect", tfRect);
        v("randomDistance", randomDistance);
        v("timer", timer);
    }

    // Ignored while the coin flies already.
    void FlyToPos(engine::Vec2 from, engine::Vec2 to);

  private:
    engine::Routine Fly(engine::Vec2 to);
    engine::RectTransform* Rect();
};

}  // namespace BoltfallGame
