#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The camera through which pointers see the world: where a screen pixel lies in the world, and
// which layers the pointer hit test considers. A camera component implements it; without one
// the input system uses an OrthographicView the application sets.
class EventCamera {
  public:
    virtual ~EventCamera() = default;
    virtual Vec2 ScreenToWorld(const Vec2& screen) const = 0;
    virtual std::uint32_t EventMask() const = 0;
};

// An orthographic view: the screen's centre shows `center`, its height spans 2 x halfHeight
// world units, y points up in the world and down on the screen.
class OrthographicView : public EventCamera {
  public:
    Vec2 center{0, 0};
    float halfHeight = 5;
    Vec2 screenSize{540, 960};
    std::uint32_t eventMask = ~0u;

    Vec2 ScreenToWorld(const Vec2& screen) const override;
    Vec2 WorldToScreenPoint(const Vec2& world) const;
    std::uint32_t EventMask() const override { return eventMask; }
};

}  // namespace engine
