/*
 * Replaces physics and a real UI in input tests with plain rectangles. Both hit testers search
 * their areas from the last added to the first, and the recording components append to one log
 * that tests compare as a joined string. That log is static and shared, so building a Stage clears
 * it and a test should have one Stage at a time.
 */
#include "tests/input/InputTestSupport.h"

namespace inputtest {

using namespace engine;

namespace {
bool Inside(const Rect& r, const Vec2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
}  // namespace

GameObject* RectHits::HitTestPoint(const Vec2& p, std::uint32_t layerMask) {
    for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
        // Objects that are destroyed, inactive or on a layer whose mask bit is clear let the point
        // through to areas added earlier.
        GameObject* o = it->object.Get();
        if (o && o->activeInHierarchy() && (layerMask >> o->layer() & 1u) && Inside(it->rect, p)) return o;
    }
    return nullptr;
}

GameObject* UiRects::HitTestUi(const Vec2& screen) {
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
        if (GameObject* o = it->object.Get(); o && o->activeInHierarchy() && Inside(it->rect, screen))
            return o;
    return nullptr;
}

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

std::string EventsJoined() {
    std::string out;
    for (const auto& s : Events())
        out += (out.empty() ? "" : " ") + s;
    return out;
}

void Note(const GameObject& o, const char* what, const PointerEventData& e) {
    std::string s = o.name() + "." + what;
    if (e.pointerId != -1) s += "@" + std::to_string(e.pointerId);
    Events().push_back(s);
}

void Recorder::Keep(const char* what, PointerEventData& e) {
    Note(gameObject(), what, e);
    seen.push_back(e);
}

Stage::Stage() : input(world.GetOrAddSystem<InputSystem>()), hits(world.GetOrAddSystem<RectHits>()) {
    input.defaultView().screenSize = {100, 100};
    input.defaultView().halfHeight = 50;
    Events().clear();
}

// For example {10, 40, 30, 20} in pixels covers world x from -40 to -10 and y from -10 to 10.
GameObject* Stage::Area(const std::string& name, Rect screen, Transform* parent) {
    GameObject* o = world.CreateObject(name, parent);
    // Screen y grows downwards, world y upwards: the rectangle's top edge is its world maximum.
    hits.areas.push_back({{screen.x - 50, 50 - (screen.y + screen.height), screen.width, screen.height}, o});
    return o;
}

}  // namespace inputtest
