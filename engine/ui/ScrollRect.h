#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class RectTransform;

// A vertical scroll area: `content` (a child of the viewport, normally anchored to its top) moves
// up and down inside `viewport` (the object's own rectangle when not set) by dragging and, after
// a release, with inertia (the velocity decays by decelerationRate per second). The position is
// always clamped: content taller than the viewport never leaves a gap at either end, shorter
// content stays at the top. normalizedPosition is 1 at the top, 0 at the bottom. Velocity is in
// canvas units per second, positive y moving the content up (towards its bottom end).
class ScrollRect : public Component,
                   public PointerPressHandler,
                   public PointerBeginDragHandler,
                   public PointerDragHandler,
                   public PointerEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vec2 velocity{0, 0};
    CallbackList onValueChanged;

    template <class V>
    void Reflect(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("scrollSensitivity", scrollSensitivity);
        v("velocity", velocity);
        v("onValueChanged", onValueChanged);
    }

    float normalizedPosition() const;
    void SetNormalizedPosition(float value);
    // How far the content can move (canvas units; 0 when it fits).
    float scrollRange() const;
    void StopMovement() { velocity = {0, 0}; }
    bool isDragging() const { return dragging_; }

    void OnPointerPress(PointerEventData& e) override;
    void OnPointerBeginDrag(PointerEventData& e) override;
    void OnPointerDrag(PointerEventData& e) override;
    void OnPointerEndDrag(PointerEventData& e) override;

  protected:
    void OnUpdate() override;

  private:
    RectTransform* View() const;
    // Moves the content by dy canvas units, clamped; returns the distance actually moved.
    float MoveBy(float dy);
    // The (lowest, highest) content shift from where it is now that keeps it clamped.
    Vec2 Limits() const;
    bool Interactable() const;
    bool dragging_ = false;
    float frameMove_ = 0;  // dragged this frame, canvas units
};

}  // namespace engine
