#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Base of the records that input events hand to their handlers.
struct BaseEventData {
    virtual ~BaseEventData() = default;
};

// What lies under a pointer: the object hit (UI widget or 2D collider; null over empty space),
// and the pointer's position in the world and on the screen. The world position is where the
// pointer is, hit or not.
struct PointerHit {
    Ref<GameObject> object;
    Vec3 worldPosition{0, 0, 0};
    Vec2 screenPosition{0, 0};
    bool ui = false;  // the hit came from the UI
};

// One pointer (mouse button -1 left, -2 right, -3 middle; touches 0, 1, ...) from its press to its
// release. Screen positions are pixels from the top-left corner, y downwards.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vec2 position{0, 0};         // now
    Vec2 delta{0, 0};            // movement since the previous event of this pointer
    Vec2 pressPosition{0, 0};    // at the press
    PointerHit pressHit;         // under the pointer at the press
    PointerHit currentHit;       // under the pointer now
    Ref<GameObject> pressed;     // got the press (or, without a press handler, the click handler)
    Ref<GameObject> dragTarget;  // receives begin-drag, drag and end-drag
    bool dragging = false;       // moved past the drag threshold with a drag handler
    bool eligibleForClick = true;
};

}  // namespace engine
