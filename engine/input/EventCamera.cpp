/*
 * Maps between screen pixels and world units with one scale for both axes, taken from the view's
 * height.
 */
#include "engine/input/EventCamera.h"

namespace engine {

namespace {
float UnitsPerPixel(const OrthographicView& v) {
    return v.screenSize.y > 0 ? 2 * v.halfHeight / v.screenSize.y : 0.f;
}
}  // namespace

Vec2 OrthographicView::ScreenToWorld(const Vec2& screen) const {
    const float k = UnitsPerPixel(*this);
    // With the default view the scale is 10 / 960, so screen point (270, 0) maps to world point
    // (0, 5).
    return {center.x + (screen.x - screenSize.x / 2) * k, center.y - (screen.y - screenSize.y / 2) * k};
}

Vec2 OrthographicView::WorldToScreenPoint(const Vec2& world) const {
    const float k = UnitsPerPixel(*this);
    // A screen without height gives a zero scale, which must not be divided by.
    if (k == 0) return screenSize / 2.f;
    return {screenSize.x / 2 + (world.x - center.x) / k, screenSize.y / 2 - (world.y - center.y) / k};
}

}  // namespace engine
