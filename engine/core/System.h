#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

// An engine service that takes part in the frame (physics, rendering, input, audio, network).
// Each entry point names the phase of World::Frame that calls it.
class System {
  public:
    virtual ~System() = default;
    virtual void BeginFrame(World&) {}    // phase 1: sample input
    virtual void FixedStep(World&) {}     // phase 3: after the fixed-step hooks (physics, contacts)
    virtual void BeforeUpdate(World&) {}  // phase 4: before the per-frame hooks (pointer events)
    virtual void Poll(World&) {}          // phase 5: before routines resume (web requests)
    virtual void Animate(World&) {}       // phase 6
    virtual void Render(World&) {}        // phase 9, when a picture is wanted
    virtual void EndFrame(World&) {}      // after the end-of-frame routines
    virtual void OnLayerChanged(GameObject&) {}
    // The object whose collider contains a world point on one of the mask's layers, or nullptr.
    // Pointer input asks every system in turn (2D physics answers).
    virtual GameObject* HitTestPoint(const Vec2& worldPoint, std::uint32_t layerMask) { return nullptr; }
};

}  // namespace engine
