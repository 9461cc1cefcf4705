#pragma once

#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/input/EventCamera.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class Component;

// Pointer input. Raw samples (from the application's window events, or from tests) queue up
// between frames; each frame takes them at its start, so that every hook of the frame sees the
// same input, and turns them into pointer events just before the per-frame hooks:
//   - hit test: the UI first (systems implementing UiHitTester), else the world systems'
//     HitTestPoint at the pointer's world position on the event camera's mask;
//   - press: to the nearest object, from the hit upwards, that handles press (else the nearest
//     that handles click becomes the pressed object); the drag handler is found the same way;
//   - movement: begin-drag once the pointer is more than dragThreshold pixels from its press
//     (and a drag handler exists), then drag on every frame it moves;
//   - release: to the pressed object, wherever the pointer is, if it handles press; then click,
//     if the click handler under the pointer is the pressed object and no drag began; then
//     end-drag.
// Only enabled components on active objects receive events; objects destroyed meanwhile simply
// receive nothing. Pointers are independent of each other.
// Keys the game reacts to (typing into fields goes through the UI's own text entry).
enum class Key { Escape, R, F11, F12, Backquote };

class InputSystem : public System {
  public:
    SystemKind systemKind() const override { return SystemKind::Input; }
    float dragThreshold = 10;  // pixels

    // ---- raw samples (screen pixels from the top-left corner) ----
    void Press(int pointerId, const Vec2& screen);
    void Move(int pointerId, const Vec2& screen);
    void Release(int pointerId);  // where the pointer last was
    void Release(int pointerId, const Vec2& screen);
    // Press and release at one spot within one frame.
    void Tap(int pointerId, const Vec2& screen);

    // ---- state as sampled at the start of this frame ----
    bool IsHeld(int pointerId) const;
    bool WasPressedThisFrame(int pointerId) const;
    bool WasReleasedThisFrame(int pointerId) const;
    bool AnyPressedThisFrame() const;
    Vec2 Position(int pointerId) const;  // last known; (0, 0) for a pointer never seen
    int touchCount() const;              // held touches (ids 0 and up)
    // The event record of a held pointer, or nullptr.
    const PointerEventData* Pointer(int pointerId) const;

    // ---- keys (a key going down; auto-repeat is not a press) ----
    void PressKey(Key key);
    bool WasKeyPressedThisFrame(Key key) const;

    // ---- camera ----
    // The camera pointers see the world through. A camera that is also a component stops being
    // used once that component is destroyed; nullptr returns to the default view.
    void SetEventCamera(EventCamera* camera);
    OrthographicView& defaultView() { return defaultView_; }
    const EventCamera& eventCamera() const;
    Vec2 ScreenToWorld(const Vec2& screen) const { return eventCamera().ScreenToWorld(screen); }
    PointerHit HitTest(World& world, const Vec2& screen) const;

    void BeginFrame(World& world) override;
    void BeforeUpdate(World& world) override;

  private:
    enum class SampleKind { Press, Move, Release };
    struct Sample {
        SampleKind kind;
        int id;
        Vec2 position;
        bool hasPosition;
    };
    struct Polled {
        bool held = false, down = false, up = false;
        Vec2 position{0, 0};
    };
    struct Pointer_ {
        PointerEventData data;
        Vec2 lastPosition{0, 0};  // where the last event of this pointer was handled
    };

    void DoPress(World& world, int id, const Vec2& screen);
    void DoMove(World& world, Pointer_& p);
    void DoRelease(World& world, int id);

    std::vector<Key> queuedKeys_;
    std::vector<Key> frameKeys_;
    std::vector<Sample> queued_;
    std::vector<Sample> frame_;
    std::map<int, Polled> polled_;
    std::map<int, Pointer_> pointers_;
    OrthographicView defaultView_;
    EventCamera* camera_ = nullptr;
    Ref<Component> cameraOwner_;
    bool cameraIsComponent_ = false;
};

}  // namespace engine
