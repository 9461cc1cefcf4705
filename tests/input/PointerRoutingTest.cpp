// Pointer routing: press, drag, release and click sequences, handler search, UI first, event data.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "tests/input/InputTestSupport.h"

using namespace engine;
using inputtest::EventsJoined;
using inputtest::Recorder;
using inputtest::Stage;

namespace {

// In the sequences A spans x 10 to 40 and B 60 to 90, both y 40 to 60, so the third point lies
// below them.
const Vec2 kOnA{25, 50}, kOnB{75, 50}, kEmpty{50, 90};

// One action of a sequence. Destroy and Deactivate use `object` and ignore the id; `hasPos` tells
// a release at a given point from one wherever the pointer last was.
struct Op {
    enum Kind { Press, Move, Release, Destroy, Deactivate } kind;
    int id = -1;
    Vec2 pos{0, 0};
    bool hasPos = true;
    const char* object = "";
};
Op P(Vec2 p, int id = -1) {
    return {Op::Press, id, p};
}
Op M(Vec2 p, int id = -1) {
    return {Op::Move, id, p};
}
Op R(int id = -1) {
    // No position, so the loop calls the Release overload that takes only the id.
    return {Op::Release, id, {}, false};
}
Op RAt(Vec2 p, int id = -1) {
    return {Op::Release, id, p};
}
Op Kill(const char* o) {
    return {Op::Destroy, 0, {}, false, o};
}
Op Hide(const char* o) {
    return {Op::Deactivate, 0, {}, false, o};
}

struct SequenceCase {
    const char* name;
    // An empty inner list is a frame without input, used to show that a held pointer sends no drag
    // while it rests.
    std::vector<std::vector<Op>> frames;  // the ops queued before each frame
    const char* events;
};

// A handles everything (so it can be dragged); B handles press, release and click only.
TEST(PointerRoutingTest, Sequences) {
    // The threshold is 10 pixels from the press point: from x 25, moving to 35 still clicks and 36
    // drags. It is not measured from the previous sample: going from {35, 50} to {25, 40} covers
    // about 14 pixels, yet both points are 10 from the press, so the click survives. Once a drag
    // has begun, coming back does not restore the click.
    const SequenceCase cases[] = {
        {"tap on A", {{P(kOnA)}, {R()}}, "A.press A.release A.click"},
        {"press and release within one frame", {{P(kOnA), R()}}, "A.press A.release A.click"},
        {"press on B, release on A: the release still goes to B, no click",
         {{P(kOnB)}, {RAt(kOnA)}},
         "B.press B.release"},
        {"press on A, release on B: A drags, B gets nothing",
         {{P(kOnA)}, {RAt(kOnB)}},
         "A.press A.beginDrag A.drag A.release A.endDrag"},
        {"drag past the threshold, drag only on frames that move",
         {{P(kOnA)}, {M({36, 50})}, {}, {M({36, 50})}, {M({38, 50})}, {R()}},
         "A.press A.beginDrag A.drag A.drag A.release A.endDrag"},
        {"several moves in a frame make one drag",
         {{P(kOnA)}, {M({30, 50}), M({37, 50}), M({39, 50})}, {R()}},
         "A.press A.beginDrag A.drag A.release A.endDrag"},
        {"movement within the threshold is still a click",
         {{P(kOnA)}, {M({35, 50})}, {M({25, 40})}, {R()}},
         "A.press A.release A.click"},
        {"back over the press point after a drag: no click",
         {{P(kOnA)}, {M({40, 50})}, {M(kOnA)}, {R()}},
         "A.press A.beginDrag A.drag A.drag A.release A.endDrag"},
        {"B cannot drag, so moving far keeps the click",
         {{P({65, 50})}, {M({85, 50})}, {R()}},
         "B.press B.release B.click"},
        {"press on empty space, release over A", {{P(kEmpty)}, {M(kOnA)}, {R()}}, ""},
        {"a second finger is a pointer of its own",
         {{P(kOnA, 0)}, {P(kOnB, 1)}, {R(1)}, {M({40, 50}, 0)}, {R(0)}},
         "A.press@0 B.press@1 B.release@1 B.click@1 A.beginDrag@0 A.drag@0 A.release@0 A.endDrag@0"},
        {"the right mouse button", {{P(kOnB, -2)}, {R(-2)}}, "B.press@-2 B.release@-2 B.click@-2"},
        {"release after the pressed object was destroyed", {{P(kOnA)}, {Kill("A")}, {RAt(kOnB)}}, "A.press"},
        {"drag after the pressed object was destroyed",
         {{P(kOnA)}, {Kill("A")}, {M({45, 50})}, {R()}},
         "A.press"},
        {"release after the pressed object was deactivated", {{P(kOnB)}, {Hide("B")}, {R()}}, "B.press"},
        {"a release without a press", {{R()}, {RAt(kOnA)}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case gives an empty event log and no pointers held over from the
        // case before.
        Stage s;
        std::map<std::string, GameObject*> objects;
        objects["A"] = s.Area("A", {10, 40, 30, 20});
        objects["A"]->AddComponent<Recorder>();
        objects["B"] = s.Area("B", {60, 40, 30, 20});
        // Tapper has no drag handler, which is what lets B keep its click after a long move.
        objects["B"]->AddComponent<inputtest::Tapper>();
        for (const auto& frame : c.frames) {
            for (const Op& op : frame) {
                switch (op.kind) {
                    case Op::Press:
                        s.input.Press(op.id, op.pos);
                        break;
                    case Op::Move:
                        s.input.Move(op.id, op.pos);
                        break;
                    case Op::Release:
                        // A release with a position is also a move: pressing A and releasing on B
                        // sends beginDrag and drag just before the release.
                        if (op.hasPos)
                            s.input.Release(op.id, op.pos);
                        else
                            s.input.Release(op.id);
                        break;
                    case Op::Destroy:
                        // Each removal has a frame of its own in the table, so a step has run
                        // before the next pointer action arrives.
                        s.world.Destroy(objects[op.object]);
                        break;
                    case Op::Deactivate:
                        objects[op.object]->SetActive(false);
                        break;
                }
            }
            // One step for the whole list, so a press and release listed together are handled in
            // the same frame and still give three events.
            s.world.Step(1);
        }
        EXPECT_EQ(EventsJoined(), c.events);
    }
}

// Which object a press on the child reaches, walking up from the object hit.
TEST(PointerRoutingTest, HandlersAreFoundFromTheHitObjectUpwards) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*build)(GameObject& parent, GameObject& child);
        const char* events;  // for a tap on the child
    };
    // Press looks for a press handler from the hit object upwards and falls back to a click
    // handler only if there is none. With Tapper on the parent and ClickOnly on the child, the
    // parent takes the press, and neither of them gets a click. When both sit on the child, each
    // reports the click, hence two of them.
    const Case cases[] = {
        {"the child handles it itself",
         [](GameObject& p, GameObject& c) {
             p.AddComponent<inputtest::Tapper>();
             c.AddComponent<inputtest::Tapper>();
         },
         "Child.press Child.release Child.click"},
        {"a child without handlers passes it up",
         [](GameObject& p, GameObject&) { p.AddComponent<inputtest::Tapper>(); },
         "Parent.press Parent.release Parent.click"},
        {"a disabled handler does not count",
         [](GameObject& p, GameObject& c) {
             p.AddComponent<inputtest::Tapper>();
             c.AddComponent<inputtest::Tapper>()->SetEnabled(false);
         },
         "Parent.press Parent.release Parent.click"},
        {"a click handler takes the tap when nobody handles press, without a release",
         [](GameObject& p, GameObject& c) { c.AddComponent<inputtest::ClickOnly>(); }, "Child.click"},
        {"a press handler above wins over a click handler below",
         [](GameObject& p, GameObject& c) {
             p.AddComponent<inputtest::Tapper>();
             c.AddComponent<inputtest::ClickOnly>();
         },
         "Parent.press Parent.release"},
        {"every handling component of the object gets it",
         [](GameObject& p, GameObject& c) {
             c.AddComponent<inputtest::Tapper>();
             c.AddComponent<inputtest::ClickOnly>();
         },
         "Child.press Child.release Child.click Child.click"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        GameObject* parent = s.Area("Parent", {0, 0, 100, 100});
        // Lies within the parent's area but is added later, so it is on top and the tap at the
        // centre hits the child first.
        GameObject* child = s.Area("Child", {40, 40, 20, 20}, &parent->transform());
        c.build(*parent, *child);
        s.input.Tap(-1, {50, 50});
        s.world.Step(1);
        EXPECT_EQ(EventsJoined(), c.events);
    }
}

TEST(PointerRoutingTest, TheUiIsHitFirstAndTheEventMaskFiltersTheWorld) {
    Stage s;
    auto& ui = s.world.GetOrAddSystem<inputtest::UiRects>();
    GameObject* a = s.Area("A", {10, 40, 30, 20});
    a->AddComponent<inputtest::Tapper>();
    GameObject* b = s.Area("B", {60, 40, 30, 20});
    b->AddComponent<inputtest::Tapper>();
    // Only B leaves the default layer, so the mask below can shut it out by that one bit.
    b->SetLayer(5);
    GameObject* button = s.world.CreateObject("Button");
    button->AddComponent<inputtest::Tapper>();
    // UI areas are in screen pixels, unlike the world rectangles of RectHits. The button covers x
    // 20 to 30 of A's 10 to 40, so x 25 is over both and x 15 over A alone.
    ui.areas.push_back({{20, 40, 10, 20}, button});

    s.input.Tap(-1, {25, 50});  // over the button and A
    s.input.Tap(-1, {15, 50});  // A only
    // Both taps are handled in this one step, in the order they were queued, without their events
    // mixing.
    s.world.Step(1);
    EXPECT_EQ(EventsJoined(), "Button.press Button.release Button.click A.press A.release A.click");
    EXPECT_TRUE(s.input.HitTest(s.world, {25, 50}).ui);

    // The same stage goes on, so the log is emptied or the first two taps would still be in it.
    inputtest::Events().clear();
    // Clears bit 5 and keeps the others. Nothing else lies under the tap on B, so no event at all
    // is expected.
    s.input.defaultView().eventMask = ~(1u << 5);
    s.input.Tap(-1, kOnB);
    s.world.Step(1);
    EXPECT_EQ(EventsJoined(), "") << "B's layer is not among the camera's event layers";
}

TEST(PointerRoutingTest, EventDataCarriesPositionsHitsAndTheDragState) {
    Stage s;
    GameObject* a = s.Area("A", {10, 40, 30, 20});
    auto* rec = a->AddComponent<Recorder>();
    s.input.Press(0, {20, 50});
    s.world.Step(1);
    // 18 right and 5 up from the press, which passes the drag threshold; x 38 is still on A, whose
    // right edge is at 40.
    s.input.Move(0, {38, 45});
    s.world.Step(1);
    s.input.Release(0, {80, 45});  // off A
    s.world.Step(1);
    // Fatal on a mismatch, because the indexes 0, 2 and 4 below rely on exactly this order.
    ASSERT_EQ(rec->seen.size(), 6u);  // press, begin, drag, drag (the release's move), release, end
    // Recorder stores a copy of each event, so this one still shows the state at the press
    // although a drag followed.
    const PointerEventData& press = rec->seen[0];
    EXPECT_EQ(press.pointerId, 0);
    EXPECT_EQ(press.pressHit.object.Get(), a);
    EXPECT_EQ(press.pressHit.worldPosition, Vec3(-30, 0, 0));
    EXPECT_EQ(press.pressed.Get(), a);
    EXPECT_FALSE(press.dragging);

    const PointerEventData& drag = rec->seen[2];
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(drag.position, Vec2(38, 45));
    // Pixels moved since the previous sample, with y growing downwards: 38 - 20 and 45 - 50.
    EXPECT_EQ(drag.delta, Vec2(18, -5));
    EXPECT_EQ(drag.pressPosition, Vec2(20, 50));
    EXPECT_EQ(drag.pressHit.worldPosition, Vec3(-30, 0, 0)) << "the press hit is kept";
    // World y grows upwards, so screen (38, 45) becomes (38 - 50, 50 - 45).
    EXPECT_EQ(drag.currentHit.worldPosition, Vec3(-12, 5, 0));
    EXPECT_EQ(drag.currentHit.object.Get(), a);

    const PointerEventData& release = rec->seen[4];
    EXPECT_EQ(release.currentHit.object.Get(), nullptr) << "released over empty space";
    EXPECT_EQ(release.currentHit.worldPosition, Vec3(30, 5, 0)) << "a world position even without a hit";
    // Counted from the last move and not from the press: 80 - 38 in x and no change in y.
    EXPECT_EQ(release.delta, Vec2(42, 0));
}

// The stage has no objects, so the polled state must work without anything being hit.
TEST(PointerRoutingTest, PolledStateFollowsTheFramesSamples) {
    Stage s;
    s.input.Press(0, {10, 10});
    s.input.Press(-1, {5, 5});
    s.world.Step(1);
    EXPECT_TRUE(s.input.WasPressedThisFrame(0));
    EXPECT_TRUE(s.input.IsHeld(-1));
    EXPECT_TRUE(s.input.AnyPressedThisFrame());
    // Both pointers are held here, but only the one with id 0 is counted.
    EXPECT_EQ(s.input.touchCount(), 1) << "mouse buttons are not touches";
    ASSERT_NE(s.input.Pointer(0), nullptr);
    s.input.Release(0, {12, 10});
    s.world.Step(1);
    EXPECT_FALSE(s.input.WasPressedThisFrame(0));
    EXPECT_TRUE(s.input.WasReleasedThisFrame(0));
    // In the frame of the release the pointer no longer counts as a touch and Pointer gives null,
    // yet its last position can still be read.
    EXPECT_EQ(s.input.Position(0), Vec2(12, 10));
    EXPECT_EQ(s.input.touchCount(), 0);
    EXPECT_EQ(s.input.Pointer(0), nullptr);
    // A frame without input: the released flag lasts for one step only.
    s.world.Step(1);
    EXPECT_FALSE(s.input.WasReleasedThisFrame(0));
}

// A camera component looking at another part of the world.
class ShiftedCamera : public Component, public EventCamera {
  public:
    // Far from the default mapping, so a result shows which view was used: (5, 7) gives (1005, -7)
    // here but would give (-45, 43) by default.
    Vec2 ScreenToWorld(const Vec2& screen) const override { return {screen.x + 1000, -screen.y}; }
    std::uint32_t EventMask() const override { return ~0u; }
};

TEST(PointerRoutingTest, AnEventCameraComponentIsUsedWhileItLives) {
    Stage s;
    auto* cam = s.world.CreateObject("Camera")->AddComponent<ShiftedCamera>();
    s.input.SetEventCamera(cam);
    EXPECT_EQ(s.input.ScreenToWorld({5, 7}), Vec2(1005, -7));
    // Destroys the camera without telling the input system, which has to stop using it by itself;
    // the centre of the screen then maps to the world origin again.
    s.world.DestroyImmediate(&cam->gameObject());
    EXPECT_EQ(s.input.ScreenToWorld({50, 50}), Vec2(0, 0)) << "back to the default view";
    // The way back through the default view: x is -40 + 50 and y is 50 - 10.
    EXPECT_EQ(s.input.defaultView().WorldToScreenPoint({-40, 10}), Vec2(10, 40));
}

}  // namespace
