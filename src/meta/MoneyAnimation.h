#pragma once

#include "engine/core/Assets.h"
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

    // The coin showers of the reward views: count instances of coinTemplate under container,
    // each flying from start's anchored position to the counter `to`, whose point is taken in the
    // container's centred coordinates (its anchored position plus the container's size times its
    // top anchor's offset from the middle). Returns how many coins fly (0 when something is
    // missing, which the caller treats as a failed animation).
    static int Shower(engine::World& world, const engine::TemplateRef& coinTemplate,
                      engine::RectTransform* container, const engine::RectTransform* start,
                      const engine::RectTransform* to, int count);

  private:
    engine::Routine Fly(engine::Vec2 to);
    engine::RectTransform* Rect();
};

}  // namespace BoltfallGame
