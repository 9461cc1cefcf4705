#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The placement of a UI object inside its parent's rectangle:
//   anchorMin / anchorMax: corners of the anchor box as fractions of the parent rectangle
//     ((0, 0) bottom-left, (1, 1) top-right);
//   pivot: the point of this rectangle (fractions of its size) that anchoredPosition places and
//     that scale and rotation turn about;
//   anchoredPosition: the pivot's offset, in canvas units, from the reference point inside the
//     anchor box (the anchor box's point at the pivot fractions);
//   sizeDelta: this rectangle's size minus the anchor box's size (with equal anchors: the size).
// Layout ignores the object's scale and rotation; drawing and hit tests apply the Transform's
// local scale, rotation about z and local x/y (an extra offset in canvas units, which animation
// clips move) around the pivot. An object without a RectTransform fills its parent's rectangle.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    template <class V>
    void Reflect(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // This rectangle inside a parent rectangle (both in the same space).
    Rect LayoutIn(const Rect& parent) const;
    // The rectangle relative to the pivot (x, y = -pivot * size), like the parent's space but
    // centred on this object.
    Rect rect() const;
    // The laid-out rectangle in canvas units (parents' scales and rotations not applied).
    Rect canvasRect() const;
    // The parent's rectangle this one is laid out in (canvas units).
    Rect parentRect() const;

    // Sets sizeDelta so that the rectangle has this size in the current parent.
    void SetSize(const Vec2& size);
    Vec2 size() const;
};

// The laid-out rectangle of any UI object in canvas units: its RectTransform's, or its parent's
// for an object without one, or the whole canvas for a canvas root.
Rect UiLayoutRect(const GameObject& object);

}  // namespace engine
