#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

// Pointer events routed to bound callback lists, so that level and template data can connect an
// object's press, drag, release and click to methods of any component:
//   {"type": "EventTrigger",
//    "press": [{"target": "pin", "component": "Pin", "method": "OnPointerDown"}],
//    "drag": [...], "release": [...], "click": [...], "beginDrag": [...], "endDrag": [...]}
// Each callback gets the event record as its argument: a method taking `PointerEventData*`
// receives it (and nullptr when it was invoked with anything else).
// An event type counts as handled only when its list has bindings or listeners, so a trigger
// that binds just "click" does not capture presses or drags meant for an object above it.
class EventTrigger : public Component,
                     public PointerPressHandler,
                     public PointerReleaseHandler,
                     public PointerClickHandler,
                     public PointerBeginDragHandler,
                     public PointerDragHandler,
                     public PointerEndDragHandler {
  public:
    CallbackList press;
    CallbackList release;
    CallbackList click;
    CallbackList beginDrag;
    CallbackList drag;
    CallbackList endDrag;

    template <class V>
    void Reflect(V& v) {
        v("press", press);
        v("release", release);
        v("click", click);
        v("beginDrag", beginDrag);
        v("drag", drag);
        v("endDrag", endDrag);
    }

    CallbackList& ListFor(PointerEventType type);
    const CallbackList& ListFor(PointerEventType type) const;
    bool Handles(PointerEventType type) const;

    void OnPointerPress(PointerEventData& e) override;
    void OnPointerRelease(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerBeginDrag(PointerEventData& e) override;
    void OnPointerDrag(PointerEventData& e) override;
    void OnPointerEndDrag(PointerEventData& e) override;
};

}  // namespace engine
