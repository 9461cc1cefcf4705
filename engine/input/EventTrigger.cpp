/*
 * Passes each pointer event on to the matching callback list. The input system first asks Handles,
 * which finds the list through ListFor, and skips the trigger when that list is empty; ListFor and
 * the handlers must therefore pair types and lists alike.
 */
#include "engine/input/EventTrigger.h"

#include <any>

#include "engine/core/FieldIO.h"
#include "engine/input/PointerEventData.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EventTrigger, "EventTrigger");

namespace {
void Fire(const CallbackList& list, PointerEventData& e) {
    // The any holds a pointer, not a copy. The input system erases the record once the release is
    // handled, so a callback must not keep it.
    list.Invoke(CallArg(std::any(&e)));
}
}  // namespace

const CallbackList& EventTrigger::ListFor(PointerEventType type) const {
    switch (type) {
        case PointerEventType::Press:
            return press;
        case PointerEventType::Release:
            return release;
        case PointerEventType::Click:
            return click;
        case PointerEventType::BeginDrag:
            return beginDrag;
        case PointerEventType::Drag:
            return drag;
        case PointerEventType::EndDrag:
            return endDrag;
    }
    return press;
}

CallbackList& EventTrigger::ListFor(PointerEventType type) {
    // The cast to const selects the other overload; without it this function would call itself
    // forever.
    return const_cast<CallbackList&>(static_cast<const EventTrigger&>(*this).ListFor(type));
}

bool EventTrigger::Handles(PointerEventType type) const {
    const CallbackList& l = ListFor(type);
    return !l.entries.empty() || l.listenerCount() > 0;
}

void EventTrigger::OnPointerPress(PointerEventData& e) {
    Fire(press, e);
}
// The input system sends a release only to a pressed object that handles press, so a release list
// alone does not bring one.
void EventTrigger::OnPointerRelease(PointerEventData& e) {
    Fire(release, e);
}
void EventTrigger::OnPointerClick(PointerEventData& e) {
    Fire(click, e);
}
void EventTrigger::OnPointerBeginDrag(PointerEventData& e) {
    Fire(beginDrag, e);
}
void EventTrigger::OnPointerDrag(PointerEventData& e) {
    Fire(drag, e);
}
void EventTrigger::OnPointerEndDrag(PointerEventData& e) {
    Fire(endDrag, e);
}

}  // namespace engine
