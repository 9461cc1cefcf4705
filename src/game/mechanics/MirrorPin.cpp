/*
 * Turns a pointer drag into a slide of `display`: the press records the starting projection and
 * position, each drag places the picture relative to them, and the release restores the collider
 * size.
 */
#include "src/game/mechanics/MirrorPin.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MirrorPin, "MirrorPin");
ENGINE_REGISTER_METHOD(MirrorPin, OnPointerDown);
ENGINE_REGISTER_METHOD(MirrorPin, OnDrag);
ENGINE_REGISTER_METHOD(MirrorPin, OnPointerUp);

namespace {
engine::Vec3 ClampMagnitude(const engine::Vec3& v, float max) {
    const float len = glm::length(v);
    return len > max && len > 0 ? v * (max / len) : v;
}
}  // namespace

void MirrorPin::OnCreate() {
    GameItem::OnCreate();
    // Read once, before any press enlarges the collider, so the release always restores the
    // original size.
    if (col2D) saveSize = col2D->size();
}

void MirrorPin::BeginGame() {
    GameItem::BeginGame();
    // A mirror shows no arrow.
    if (pinShape) pinShape->SetArrowColor(engine::Color(1, 1, 1, 0));
}

void MirrorPin::OnPointerDown(engine::PointerEventData* data) {
    if (!data || data->pointerId > 0 || !display) return;
    if (col2D) col2D->SetSize({TOUCH_SIZE, TOUCH_SIZE});
    isTouchDown = true;
    startDot = glm::dot(data->pressHit.worldPosition, transform().up());
    defaultPos = display->localPosition();
}

void MirrorPin::OnDrag(engine::PointerEventData* data) {
    if (!data || data->pointerId > 0 || !isTouchDown || !display) return;
    const float d = glm::dot(data->currentHit.worldPosition, transform().up()) - startDot;
    nextDot = d;
    // Measured from the press position, not the last frame, so nothing accumulates. With length 1,
    // a start at y 0.4 and d 0.9 give 1.3, scaled back to 1.
    display->SetLocalPosition(ClampMagnitude(defaultPos + engine::Vec3(0, 1, 0) * d, length));
}

void MirrorPin::OnPointerUp(engine::PointerEventData* data) {
    if (!data || data->pointerId > 0) return;
    isTouchDown = false;
    if (col2D) col2D->SetSize(saveSize);
}

}  // namespace BoltfallGame
