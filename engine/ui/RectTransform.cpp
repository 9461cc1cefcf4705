/*
 * Computes UI rectangles on demand by climbing the hierarchy. canvasRect asks parentRect, which
 * asks UiLayoutRect for the parent object, and so on until a root canvas or an object without a
 * parent ends the recursion. No result is stored, so a changed anchor or size counts from the next
 * call on, at the cost of a climb per query.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform");

Rect RectTransform::LayoutIn(const Rect& p) const {
    const Vec2 lo(p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height);
    const Vec2 hi(p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height);
    const Vec2 size = hi - lo + sizeDelta;
    // Parent width 200, anchors 0 to 1, pivot 0.5 and sizeDelta -20 give width 180 and x = 100 -
    // 90 = 10.
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const Rect r = canvasRect();
    return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

Rect RectTransform::parentRect() const {
    const GameObject* parent = gameObject().Parent();
    if (!parent) return {0, 0, 0, 0};
    return UiLayoutRect(*parent);
}

Rect RectTransform::canvasRect() const {
    if (auto* c = GetComponent<Canvas>(); c && c->IsRoot()) {
        const Vec2 s = c->size();
        return {0, 0, s.x, s.y};
    }
    return LayoutIn(parentRect());
}

void RectTransform::SetSize(const Vec2& size) {
    const Rect p = parentRect();
    // Inverts the size step of LayoutIn. The pivot stays where it is and the edges move around it.
    sizeDelta = size - Vec2((anchorMax.x - anchorMin.x) * p.width, (anchorMax.y - anchorMin.y) * p.height);
}

Vec2 RectTransform::size() const {
    const Rect r = canvasRect();
    return {r.width, r.height};
}

Rect UiLayoutRect(const GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt->canvasRect();
    if (auto* c = object.GetComponent<Canvas>(); c && c->IsRoot()) {
        const Vec2 s = c->size();
        return {0, 0, s.x, s.y};
    }
    const GameObject* parent = object.Parent();
    return parent ? UiLayoutRect(*parent) : Rect{0, 0, 0, 0};
}

}  // namespace engine
