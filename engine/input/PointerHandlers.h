#pragma once

#include <cstdint>

namespace engine {

struct PointerEventData;

enum class PointerEventType : std::uint8_t { Press, Release, Click, BeginDrag, Drag, EndDrag };

// Components implement these to receive pointer events (only while enabled on an active object).
// A press goes to the nearest object, from the hit object upwards, that handles it; the release
// then goes to that same object wherever the pointer is; a click follows when the release happens
// over the same object and no drag began. Drags go to the nearest object that handles drag.
class PointerPressHandler {
  public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerPress(PointerEventData& e) = 0;
};

class PointerReleaseHandler {
  public:
    virtual ~PointerReleaseHandler() = default;
    virtual void OnPointerRelease(PointerEventData& e) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class PointerBeginDragHandler {
  public:
    virtual ~PointerBeginDragHandler() = default;
    virtual void OnPointerBeginDrag(PointerEventData& e) = 0;
};

class PointerDragHandler {
  public:
    virtual ~PointerDragHandler() = default;
    virtual void OnPointerDrag(PointerEventData& e) = 0;
};

class PointerEndDragHandler {
  public:
    virtual ~PointerEndDragHandler() = default;
    virtual void OnPointerEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
