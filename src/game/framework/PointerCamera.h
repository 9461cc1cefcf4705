#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/EventCamera.h"

namespace engine {
class Camera;
}

namespace BoltfallGame {

// Sits next to a level's camera and makes it the camera pointers see the level through: a screen
// position maps to the world point this camera draws there, and the pointer hit test considers
// only the camera's event layers (so the input surface and the pins are hit, the decoration is
// not). While it is disabled or gone, pointer input falls back to its default view.
//
// Programs without pointer input (tools, most tests) have no input system; the component then
// does nothing.
class PointerCamera : public engine::Component, public engine::EventCamera {
  public:
    template <class V>
    void Reflect(V&) {}

    engine::Vec2 ScreenToWorldPoint(const engine::Vec2& screen) const override;
    std::uint32_t EventMask() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<engine::Camera> camera_;
};

}  // namespace BoltfallGame
