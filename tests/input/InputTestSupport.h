#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/UiHitTester.h"

namespace inputtest {

// Pointer hit tests without physics: rectangles (world units) mapped to objects; the last one
// added that contains the point is on top.
class RectHits : public engine::System {
  public:
    struct Area {
        engine::Rect rect;
        engine::Ref<engine::GameObject> object;
    };
    std::vector<Area> areas;
    engine::GameObject* HitTestPoint(const engine::Vec2& p, std::uint32_t layerMask) override;
};

// A UI layer over the world: rectangles in screen pixels.
class UiRects : public engine::System, public engine::UiHitTester {
  public:
    std::vector<RectHits::Area> areas;
    engine::GameObject* HitTestUi(const engine::Vec2& screen) override;
};

// Every event it gets goes to Events() as "<object>.<event>", with "@<id>" for pointers other
// than the left mouse button; the last record is kept.
std::vector<std::string>& Events();
std::string EventsJoined();
void Note(const engine::GameObject& o, const char* what, const engine::PointerEventData& e);

class Recorder : public engine::Component,
                 public engine::PointerPressHandler,
                 public engine::PointerReleaseHandler,
                 public engine::PointerClickHandler,
                 public engine::PointerBeginDragHandler,
                 public engine::PointerDragHandler,
                 public engine::PointerEndDragHandler {
  public:
    std::vector<engine::PointerEventData> seen;
    void OnPointerPress(engine::PointerEventData& e) override { Keep("press", e); }
    void OnPointerRelease(engine::PointerEventData& e) override { Keep("release", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Keep("click", e); }
    void OnPointerBeginDrag(engine::PointerEventData& e) override { Keep("beginDrag", e); }
    void OnPointerDrag(engine::PointerEventData& e) override { Keep("drag", e); }
    void OnPointerEndDrag(engine::PointerEventData& e) override { Keep("endDrag", e); }

  private:
    void Keep(const char* what, engine::PointerEventData& e);
};

// Press, release and click only: no drag handler, so it never drags.
class Tapper : public engine::Component,
               public engine::PointerPressHandler,
               public engine::PointerReleaseHandler,
               public engine::PointerClickHandler {
  public:
    void OnPointerPress(engine::PointerEventData& e) override { Note(gameObject(), "press", e); }
    void OnPointerRelease(engine::PointerEventData& e) override { Note(gameObject(), "release", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Note(gameObject(), "click", e); }
};

class ClickOnly : public engine::Component, public engine::PointerClickHandler {
  public:
    void OnPointerClick(engine::PointerEventData& e) override { Note(gameObject(), "click", e); }
};

// A 100 x 100 pixel screen on which a pixel is one world unit: world = (x - 50, 50 - y).
struct Stage {
    engine::World world{engine::World::Options{"", 1, false}};
    engine::InputSystem& input;
    RectHits& hits;
    Stage();
    // A root object hit over the given screen rectangle (pixels).
    engine::GameObject* Area(const std::string& name, engine::Rect screen,
                             engine::Transform* parent = nullptr);
};

}  // namespace inputtest
