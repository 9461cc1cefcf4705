/*
 * Turns pointer drags and leftover velocity into shifts of the content's anchoredPosition.y.
 * Drags, inertia and SetNormalizedPosition all go through MoveBy, which clamps the shift to Limits
 * and reports it to onValueChanged. During a drag the distance moved gathers in frameMove_, from
 * which OnUpdate derives a smoothed velocity; after the release OnUpdate moves the content by that
 * velocity until it decays or an end is reached.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect, "ScrollRect");

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Interactable() const {
    return UiInteractableInParents(gameObject());
}

Vec2 ScrollRect::Limits() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    const Rect cr = c->canvasRect(), vr = v->canvasRect();
    const float ct = cr.y + cr.height, vt = vr.y + vr.height;
    if (cr.height <= vr.height) return {vt - ct, vt - ct};  // short content sits at the top
    // A viewport from 0 to 100 and content from -150 to 100 give (0, 150): at the top, the content
    // can only move up.
    return {vt - ct, vr.y - cr.y};
}

float ScrollRect::scrollRange() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return 0;
    return std::max(0.f, c->canvasRect().height - v->canvasRect().height);
}

float ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    const float range = scrollRange();
    // Content that fits counts as being at the top, which also avoids dividing by zero.
    if (!c || !v || range <= 0) return 1;
    return std::clamp((v->canvasRect().y - c->canvasRect().y) / range, 0.f, 1.f);
}

void ScrollRect::SetNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    const float range = scrollRange();
    if (!c || !v || range <= 0) return;
    // At value 1 the content's bottom lies a full range below the viewport's bottom, so the tops
    // meet.
    const float targetBottom = v->canvasRect().y - std::clamp(value, 0.f, 1.f) * range;
    MoveBy(targetBottom - c->canvasRect().y);
}

float ScrollRect::MoveBy(float dy) {
    RectTransform* c = content.Get();
    if (!c) return 0;
    const Vec2 lim = Limits();
    const float moved = std::clamp(dy, lim.x, lim.y);
    // Listeners hear of real movement only, so the MoveBy(0) of an idle frame stays silent unless
    // the limits force a shift.
    if (moved == 0) return 0;
    c->anchoredPosition.y += moved;
    onValueChanged.Invoke(normalizedPosition());
    return moved;
}

void ScrollRect::OnPointerPress(PointerEventData&) {
    if (Interactable()) StopMovement();
}

void ScrollRect::OnPointerBeginDrag(PointerEventData&) {
    if (!Interactable()) return;
    dragging_ = true;
    StopMovement();
}

void ScrollRect::OnPointerDrag(PointerEventData& e) {
    // A drag that began while not interactable never set dragging_ and is ignored here.
    if (!dragging_) return;
    auto* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    // Screen y points down, canvas y up: a finger moving up pushes the content up.
    const float moved = MoveBy(-e.delta.y / scale * scrollSensitivity);
    // Counts what the content moved, not the finger, so pulling against an end builds up no speed.
    frameMove_ += moved;
}

void ScrollRect::OnPointerEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) StopMovement();
}

void ScrollRect::OnUpdate() {
    const float dt = world().clock().unscaledDelta;
    if (dt <= 0) return;
    if (dragging_) {
        // The drag's speed, smoothed over a few frames, is what inertia carries on with.
        const float now = frameMove_ / dt;
        // A frame of 0.02 s closes 20 % of the gap to the current speed; the cap at 1 prevents
        // overshoot in frames longer than 0.1 s.
        velocity.y += (now - velocity.y) * std::min(1.f, dt * 10.f);
        velocity.x = 0;
        frameMove_ = 0;
        return;
    }
    frameMove_ = 0;
    if (inertia && velocity.y != 0) {
        const float want = velocity.y * dt;
        const float moved = MoveBy(want);
        if (std::fabs(moved - want) > 1e-4f) velocity.y = 0;  // ran into an end
        // Raising to dt makes the decay independent of the frame rate: at 0.135, a speed of 1000
        // falls to 135 after one second.
        velocity.y *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
        // Decay by a factor only approaches zero, so a cut-off ends the glide.
        if (std::fabs(velocity.y) < 1.f) velocity.y = 0;
    } else {
        velocity = {0, 0};
        MoveBy(0);  // content that changed size is brought back inside
    }
}

}  // namespace engine
