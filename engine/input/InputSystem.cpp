/*
 * Turns queued pointer samples into polled state and pointer events. Press, Move and Release fill
 * queued_; BeginFrame moves it to frame_ and updates polled_, then BeforeUpdate replays the same
 * samples through DoPress, DoMove and DoRelease. The order matters, since BeforeUpdate empties
 * frame_. A record in pointers_ lives from press to release, while entries in polled_ stay and
 * remember the last position. Samples that a handler queues wait for the next BeginFrame.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/UiHitTester.h"

namespace engine {

namespace {

template <class I>
using HandlerFn = void (I::*)(PointerEventData&);

// Components of `o` that take events of `type` through interface I, as handles (a handler may
// destroy the others).
template <class I>
std::vector<std::pair<Ref<Component>, I*>> Receivers(const GameObject& o, PointerEventType type) {
    std::vector<std::pair<Ref<Component>, I*>> out;
    for (const auto& c : o.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        I* h = dynamic_cast<I*>(c.get());
        if (!h) continue;
        // An EventTrigger inherits the handler interfaces used here, so the cast above succeeds
        // whatever it is bound to; only its lists tell whether it wants this type.
        if (auto* et = dynamic_cast<EventTrigger*>(c.get()); et && !et->Handles(type)) continue;
        out.emplace_back(c.get(), h);
    }
    return out;
}

template <class I>
bool Handles(const GameObject& o, PointerEventType type) {
    return o.IsAlive() && o.activeInHierarchy() && !Receivers<I>(o, type).empty();
}

// The nearest object, from `from` upwards, that handles the event.
template <class I>
GameObject* FindHandler(GameObject* from, PointerEventType type) {
    // An inactive object does not end the search, which goes on with its parent.
    for (GameObject* o = from; o; o = o->Parent())
        if (Handles<I>(*o, type)) return o;
    return nullptr;
}

template <class I>
void Send(GameObject* target, PointerEventType type, PointerEventData& e, HandlerFn<I> fn) {
    if (!target || !target->IsAlive()) return;
    // The list is complete before the first call, so a handler that adds or removes components
    // does not disturb the loop. Each ref is checked just before use because handler is a raw
    // pointer into that component and dangles once it is destroyed.
    for (auto& [ref, handler] : Receivers<I>(*target, type))
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) (handler->*fn)(e);
}

}  // namespace

// ---- raw samples ---------------------------------------------------------------------------

void InputSystem::Press(int pointerId, const Vec2& screen) {
    queued_.push_back({SampleKind::Press, pointerId, screen, true});
}
void InputSystem::Move(int pointerId, const Vec2& screen) {
    queued_.push_back({SampleKind::Move, pointerId, screen, true});
}
void InputSystem::Release(int pointerId) {
    // With hasPosition false, BeginFrame and BeforeUpdate keep the last known position instead of
    // taking the {} given here.
    queued_.push_back({SampleKind::Release, pointerId, {}, false});
}
void InputSystem::Release(int pointerId, const Vec2& screen) {
    queued_.push_back({SampleKind::Release, pointerId, screen, true});
}
void InputSystem::Tap(int pointerId, const Vec2& screen) {
    Press(pointerId, screen);
    Release(pointerId, screen);
}

// ---- polled state --------------------------------------------------------------------------

bool InputSystem::IsHeld(int pointerId) const {
    auto it = polled_.find(pointerId);
    return it != polled_.end() && it->second.held;
}
bool InputSystem::WasPressedThisFrame(int pointerId) const {
    auto it = polled_.find(pointerId);
    return it != polled_.end() && it->second.down;
}
bool InputSystem::WasReleasedThisFrame(int pointerId) const {
    auto it = polled_.find(pointerId);
    return it != polled_.end() && it->second.up;
}
bool InputSystem::AnyPressedThisFrame() const {
    for (const auto& [id, p] : polled_)
        if (p.down) return true;
    return false;
}
Vec2 InputSystem::Position(int pointerId) const {
    auto it = polled_.find(pointerId);
    return it != polled_.end() ? it->second.position : Vec2(0, 0);
}
int InputSystem::touchCount() const {
    int n = 0;
    for (const auto& [id, p] : polled_)
        if (id >= 0 && p.held) ++n;
    return n;
}
const PointerEventData* InputSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() ? &it->second.data : nullptr;
}

// ---- camera and hit test -------------------------------------------------------------------

void InputSystem::SetEventCamera(EventCamera* camera) {
    camera_ = camera;
    auto* owner = dynamic_cast<Component*>(camera);
    // cameraOwner_ is null both for a plain camera and for a component since destroyed; this flag
    // tells them apart, so that eventCamera() keeps the first and drops the second.
    cameraIsComponent_ = owner != nullptr;
    cameraOwner_ = owner;
}

const EventCamera& InputSystem::eventCamera() const {
    if (!camera_ || (cameraIsComponent_ && !cameraOwner_)) return defaultView_;
    return *camera_;
}

PointerHit InputSystem::HitTest(World& world, const Vec2& screen) const {
    const EventCamera& cam = eventCamera();
    const Vec2 p = cam.ScreenToWorld(screen);
    PointerHit hit;
    hit.screenPosition = screen;
    hit.worldPosition = Vec3(p, 0);
    // The UI is asked in screen pixels, the world below in world units. A UI hit ends the search,
    // so the world behind it is not tested; in each pass the first system to report an object
    // wins.
    for (const auto& s : world.systems())
        if (auto* ui = dynamic_cast<UiHitTester*>(s.get()))
            if (GameObject* o = ui->HitTestUi(screen)) {
                hit.object = o;
                hit.ui = true;
                return hit;
            }
    const std::uint32_t mask = cam.EventMask();
    for (const auto& s : world.systems())
        if (GameObject* o = s->HitTestPoint(p, mask)) {
            hit.object = o;
            return hit;
        }
    return hit;
}

// ---- the frame -----------------------------------------------------------------------------

void InputSystem::PressKey(Key key) {
    queuedKeys_.push_back(key);
}

bool InputSystem::WasKeyPressedThisFrame(Key key) const {
    return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

void InputSystem::BeginFrame(World&) {
    frameKeys_ = std::move(queuedKeys_);
    // A moved-from vector has unspecified contents, so it is cleared before it collects again.
    queuedKeys_.clear();
    frame_ = std::move(queued_);
    queued_.clear();
    for (auto& [id, p] : polled_)
        p.down = p.up = false;
    for (const Sample& s : frame_) {
        Polled& p = polled_[s.id];
        if (s.hasPosition) p.position = s.position;
        // Flags change only on a real transition: a second press while held sets nothing. A press
        // and release within one frame leave down and up both true and held false, so a quick tap
        // is still seen.
        if (s.kind == SampleKind::Press && !p.held) p.held = p.down = true;
        if (s.kind == SampleKind::Release && p.held) {
            p.held = false;
            p.up = true;
        }
    }
}

void InputSystem::BeforeUpdate(World& world) {
    const std::vector<Sample> samples = std::move(frame_);
    frame_.clear();
    for (const Sample& s : samples) {
        auto it = pointers_.find(s.id);
        switch (s.kind) {
            case SampleKind::Press:
                if (it != pointers_.end()) {
                    Log::Warning("Pointer " + std::to_string(s.id) +
                                 " pressed again while held; taken as a move");
                    // DoPress would reset the record and lose the pressed object and a drag under
                    // way, so only the position is taken.
                    it->second.data.position = s.position;
                } else {
                    DoPress(world, s.id, s.position);
                }
                break;
            case SampleKind::Move:
                // Movement is handled once per frame (below), or just before a release.
                if (it != pointers_.end()) it->second.data.position = s.position;
                break;
            case SampleKind::Release:
                // A release without a press (a button pressed outside the window) means nothing.
                if (it == pointers_.end()) break;
                if (s.hasPosition) it->second.data.position = s.position;
                DoRelease(world, s.id);
                break;
        }
    }
    // Several moves in a frame become one: x samples of 12, 15 and 20 after a last handled x of 10
    // give a single delta of 10. Pointers released above are already erased.
    for (auto& [id, p] : pointers_)
        DoMove(world, p);
}

void InputSystem::DoPress(World& world, int id, const Vec2& screen) {
    Pointer_& p = pointers_[id];
    PointerEventData& d = p.data;
    d = PointerEventData{};
    d.pointerId = id;
    d.position = d.pressPosition = screen;
    p.lastPosition = screen;
    d.pressHit = d.currentHit = HitTest(world, screen);
    GameObject* hit = d.pressHit.object.Get();
    GameObject* pressTarget = FindHandler<PointerPressHandler>(hit, PointerEventType::Press);
    // An object that handles only click is remembered so that the release can complete the click,
    // but it gets no press event, because Send below goes to pressTarget. A press handler further
    // up takes precedence over a nearer click handler.
    d.pressed = pressTarget ? pressTarget : FindHandler<PointerClickHandler>(hit, PointerEventType::Click);
    d.dragTarget = FindHandler<PointerDragHandler>(hit, PointerEventType::Drag);
    Send<PointerPressHandler>(pressTarget, PointerEventType::Press, d, &PointerPressHandler::OnPointerPress);
}

void InputSystem::DoMove(World& world, Pointer_& p) {
    PointerEventData& d = p.data;
    if (d.position == p.lastPosition) return;
    d.delta = d.position - p.lastPosition;
    p.lastPosition = d.position;
    d.currentHit = HitTest(world, d.position);
    // Distance is measured from the press, so slow movement adds up. With the default threshold of
    // 10, a press at (100, 100) begins a drag at (111, 100) but not at (110, 100). The first drag
    // event follows in the same call, and clearing eligibleForClick rules out a click.
    if (!d.dragging && d.dragTarget && glm::length(d.position - d.pressPosition) > dragThreshold) {
        d.dragging = true;
        d.eligibleForClick = false;
        Send<PointerBeginDragHandler>(d.dragTarget.Get(), PointerEventType::BeginDrag, d,
                                      &PointerBeginDragHandler::OnPointerBeginDrag);
    }
    if (d.dragging)
        Send<PointerDragHandler>(d.dragTarget.Get(), PointerEventType::Drag, d,
                                 &PointerDragHandler::OnPointerDrag);
}

void InputSystem::DoRelease(World& world, int id) {
    Pointer_& p = pointers_[id];
    // Outstanding movement is handled first, so a press, move and release within one frame can
    // still begin a drag and thereby cancel the click.
    DoMove(world, p);
    PointerEventData& d = p.data;
    // Tested again because DoMove returns early for a pointer at rest, and its handlers may have
    // changed the scene.
    d.currentHit = HitTest(world, d.position);
    GameObject* pressed = d.pressed.Get();
    // Release pairs with press: an object pressed only for its click handler gets no release
    // event.
    if (pressed && Handles<PointerPressHandler>(*pressed, PointerEventType::Press))
        Send<PointerReleaseHandler>(pressed, PointerEventType::Release, d,
                                    &PointerReleaseHandler::OnPointerRelease);
    pressed = d.pressed.Get();  // the release handler may have destroyed it
    // The search upwards from the current hit must end at the pressed object, so sliding from one
    // child of a button to another still clicks, while leaving the button does not.
    if (pressed && d.eligibleForClick &&
        FindHandler<PointerClickHandler>(d.currentHit.object.Get(), PointerEventType::Click) == pressed)
        Send<PointerClickHandler>(pressed, PointerEventType::Click, d, &PointerClickHandler::OnPointerClick);
    if (d.dragging)
        Send<PointerEndDragHandler>(d.dragTarget.Get(), PointerEventType::EndDrag, d,
                                    &PointerEndDragHandler::OnPointerEndDrag);
    // Erased last because d, the record handed to the handlers above, lives in this entry.
    pointers_.erase(id);
}

}  // namespace engine
