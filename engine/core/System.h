#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

// The engine's kinds of system. Within each phase of World::Frame the systems run in the order of
// the table beside it (World.cpp), by kind; systems of other kinds follow in creation order.
enum class SystemKind { Other, Input, Ui, Physics, Network, Animation, Audio, Render };
// The phases of World::Frame that call systems, in frame order.
enum class FramePhase { BeginFrame, FixedStep, BeforeUpdate, Poll, Animate, Render, EndFrame };

// An engine service that takes part in the frame (physics, rendering, input, audio, network).
// Each entry point names the phase of World::Frame that calls it.
class System {
  public:
    virtual ~System() = default;
    virtual SystemKind systemKind() const { return SystemKind::Other; }
    virtual void BeginFrame(World&) {}    // phase 1: sample input
    virtual void FixedStep(World&) {}     // phase 3: after the fixed-step hooks (physics, contacts)
    virtual void BeforeUpdate(World&) {}  // phase 4: before the per-frame hooks (pointer events)
    virtual void Poll(World&) {}          // phase 5: before routines resume (web requests)
    virtual void Animate(World&) {}       // phase 6
    virtual void Render(World&) {}        // phase 9, when a picture is wanted
    virtual void EndFrame(World&) {}      // after the end-of-frame routines
    virtual void OnLayerChanged(GameObject&) {}
    // Drops cached assets that nothing else holds (after a scene unload; see Assets::ReleaseUnused).
    virtual void ReleaseUnusedAssets() {}
    // The object whose collider contains a world point on one of the mask's layers, or nullptr.
    // Pointer input asks every system in turn (2D physics answers).
    virtual GameObject* HitTestPoint(const Vec2& worldPoint, std::uint32_t layerMask) { return nullptr; }
};

}  // namespace engine
