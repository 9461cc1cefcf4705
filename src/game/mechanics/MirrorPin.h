#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider2D.h"
#include "src/game/framework/GameItem.h"
#include "src/game/mechanics/PinShape.h"

namespace BoltfallGame {

// A mirror the player slides along one axis (the node's up axis) to steer laser beams; it stays
// within `length` of its parent's origin. Its object lies on the layer "Obstacle", where beams
// look for mirrors. While a finger holds it the touch area grows, so the finger stays on it.
class MirrorPin : public GameItem {
  public:
    engine::Ref<PinShape> pinShape;
    engine::Ref<engine::Transform> display;
    engine::Ref<engine::BoxCollider2D> col2D;
    float length = 1;

    template <class V>
    void Reflect(V& v) {
        v("pinShape", pinShape);
        v("display", display);
        v("col2D", col2D);
        v("length", length);
    }

    // Bound like a pin's; only the first touch and the mouse (pointer ids up to 0) move it.
    void OnPointerDown(engine::PointerEventData* data);
    void OnDrag(engine::PointerEventData* data);
    void OnPointerUp(engine::PointerEventData* data);

    bool IsTouchDown() const { return isTouchDown; }

    void BeginGame() override;

  protected:
    void OnCreate() override;

  private:
    static constexpr float TOUCH_SIZE = 50;

    engine::Vec2 saveSize{0, 0};
    bool isTouchDown = false;
    float startDot = 0;
    float nextDot = 0;
    engine::Vec3 defaultPos{0, 0, 0};
};

}  // namespace BoltfallGame
