// Animation events: time order over long frames, receivers, and play going on without one.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/anim/AnimTestSupport.h"

using namespace engine;
using animtest::EventLog;
using animtest::Stage;

namespace {

// Puts one space between calls, so a whole sequence, its order and its repeats can be compared as
// a single string.
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

// Listed out of time order on purpose: the events must fire by time, not by their place in the
// file.
const char* kMarks = R"("events": [{"time": 0.2, "function": "Mark", "parameter": "b"},
                                   {"time": 0, "function": "Mark", "parameter": "start"},
                                   {"time": 0.1, "function": "Mark", "parameter": "a"},
                                   {"time": 0.3, "function": "Mark", "parameter": "c"}])";

// The first frame lasts 1/3 s after the cap, so the clip time it covers is speed / 3: 0.9 s at
// 2.7, 1.8 s at 5.4 and 0.2 s at 0.6. The third case then adds 16 frames of 0.06 s and ends at
// 1.16 s, where the second pass has reached start and a but not b. The last case runs far past its
// 0.5 s clip and must not repeat anything.
TEST(AnimatorEventTest, EventsPassedOverInOneLongFrameFireInTimeOrder) {
    struct Case {
        const char* name;
        std::string clip;
        float speed;
        int frames;  // of 0.1 s, after the first long one
        const char* calls;
    };
    const std::string loop =
        std::string(R"({"type": "AnimationClip", "length": 1, "loop": true, )") + kMarks + "}";
    const std::string once = std::string(R"({"type": "AnimationClip", "length": 0.5, )") + kMarks + "}";
    const Case cases[] = {
        {"one pass in one frame", loop, 2.7f, 0, "Mark(start) Mark(a) Mark(b) Mark(c)"},
        {"two loops in one frame", loop, 5.4f, 0,
         "Mark(start) Mark(a) Mark(b) Mark(c) Mark(start) Mark(a) Mark(b) Mark(c)"},
        {"the rest of a pass, then the next", loop, 0.6f, 16,
         "Mark(start) Mark(a) Mark(b) Mark(c) Mark(start) Mark(a)"},
        {"a clip that does not loop fires once", once, 5.4f, 3, "Mark(start) Mark(a) Mark(b) Mark(c)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Stage for each case also empties the shared call list.
        Stage s;
        s.hero->AddComponent<EventLog>();
        animtest::Define(s.world, "Animations/Marks", c.clip);
        s.Use(R"({"type": "AnimatorController", "states": [{"name": "S", "clip": "Animations/Marks"}]})");
        s.animator->speed = c.speed;
        s.world.Frame(1.0);  // capped at 1/3 s
        for (int i = 0; i < c.frames; ++i)
            s.world.Frame(0.1);
        EXPECT_EQ(Joined(EventLog::Calls()), c.calls);
    }
}

// The frame crosses a transition. Wind uses up 0.2 s and fires its event at 0.15; the remaining
// 0.133 s belong to Throw, which passes its event at 0.05 but not the one at 0.2, so Foot is
// absent.
TEST(AnimatorEventTest, EventsOfTwoStatesInOneFrameKeepTheirOrder) {
    Stage s;
    s.hero->AddComponent<EventLog>();
    animtest::Define(s.world, "Animations/Wind", R"({"type": "AnimationClip", "length": 0.2,
        "events": [{"time": 0.15, "function": "Mark", "parameter": "wind"}]})");
    animtest::Define(s.world, "Animations/Throw", R"({"type": "AnimationClip", "length": 1,
        "events": [{"time": 0.05, "function": "Mark", "parameter": "throw"}, {"time": 0.2, "function": "Foot"}]})");
    s.Use(R"({"type": "AnimatorController", "states": [
        {"name": "Wind", "clip": "Animations/Wind", "transitions": [{"to": "Throw", "hasExitTime": true, "exitTime": 1}]},
        {"name": "Throw", "clip": "Animations/Throw"}]})");
    s.world.Frame(1.0);  // 1/3 s: Wind to its end, then 0.133 s of Throw
    EXPECT_EQ(Joined(EventLog::Calls()), "Mark(wind) Mark(throw)");
    EXPECT_EQ(s.State(), "Throw");
    EXPECT_NEAR(s.Time(), 1 / 3.0 - 0.2, 1e-4);
}

// Receivers are called in the order in which they were added. TintProbe has no such method and is
// passed over without harm to the others, and a call on the arm would show up as a second Mark
// entry, since both logs share one list.
TEST(AnimatorEventTest, EveryComponentOfTheObjectThatDeclaresTheMethodGetsIt) {
    Stage s;
    s.hero->AddComponent<EventLog>();
    s.hero->AddComponent<animtest::OtherReceiver>();
    s.hero->AddComponent<animtest::TintProbe>();
    s.arm->AddComponent<EventLog>();  // a child's component is not the animator's object
    animtest::Define(s.world, "Animations/One", R"({"type": "AnimationClip", "length": 1,
        "events": [{"time": 0.05, "function": "Mark", "parameter": 7}]})");
    s.Use(R"({"type": "AnimatorController", "states": [{"name": "S", "clip": "Animations/One"}]})");
    s.world.Frame(0.1);
    EXPECT_EQ(Joined(EventLog::Calls()), "Mark() Other.Mark()")
        << "an int parameter does not convert to a string argument";
}

TEST(AnimatorEventTest, AnEventWithoutReceiverLogsAnErrorAndPlayGoesOn) {
    Stage s;
    s.hero->AddComponent<EventLog>();
    animtest::Define(s.world, "Animations/Gap", R"({"type": "AnimationClip", "length": 1,
        "events": [{"time": 0.1, "function": "Nobody"}, {"time": 0.2, "function": "Mark", "parameter": "after"}]})");
    s.Use(R"({"type": "AnimatorController", "states": [{"name": "S", "clip": "Animations/Gap"}]})");
    // Starts capturing after the setup, so the count covers the frame alone.
    LogCapture log;
    s.world.Frame(0.3);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("'Nobody'"));
    EXPECT_TRUE(log.Contains("/Hero")) << "the message names the object";
    EXPECT_EQ(Joined(EventLog::Calls()), "Mark(after)");
    EXPECT_NEAR(s.Time(), 0.3, 1e-5);
}

// An event handler may switch off or destroy the very animator that is firing events, so the loop
// over pending events has to notice this after each call.
TEST(AnimatorEventTest, AnEventThatStopsTheAnimatorEndsTheFrameSafely) {
    struct Case {
        const char* name;
        const char* function;
        const char* calls;
    };
    const Case cases[] = {
        {"animator disabled", "Disable", "Mark(a) Disable()"},
        {"object destroyed at once", "Vanish", "Mark(a) Vanish()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.hero->AddComponent<EventLog>();
        animtest::Define(s.world, "Animations/Stop",
                         std::string(R"({"type": "AnimationClip", "length": 1, "loop": true, "events": [
            {"time": 0.1, "function": "Mark", "parameter": "a"}, {"time": 0.2, "function": ")") +
                             c.function + R"("}, {"time": 0.3, "function": "Mark", "parameter": "late"}]})");
        s.Use(R"({"type": "AnimatorController", "states": [{"name": "S", "clip": "Animations/Stop"}]})");
        // At speed 9 the capped frame covers 3 s, three passes of the loop, so many events are
        // still pending when the second one stops play.
        s.animator->speed = 9;
        s.world.Frame(1.0);
        // A further frame shows that play does not resume. After Vanish the animator pointer of
        // the Stage dangles, so from here on only the call list is read.
        s.world.Frame(0.1);
        EXPECT_EQ(Joined(EventLog::Calls()), c.calls);
    }
}

}  // namespace
