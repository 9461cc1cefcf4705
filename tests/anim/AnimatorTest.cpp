// Animator state machines: triggers, exit times, speeds, poses, re-activation and data files.
#include <gtest/gtest.h>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestSupport.h"

using namespace engine;
using animtest::Stage;

namespace {

// Idle -go-> Run -back-> Idle; Idle -jump & grounded-> Jump; any state -die-> Dead.
const char* kTriggerController = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"},
                 {"name": "jump", "type": "trigger"}, {"name": "die", "type": "trigger"},
                 {"name": "grounded", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "go"}]},
      {"to": "Jump", "conditions": [{"parameter": "jump"}, {"parameter": "grounded"}]}]},
    {"name": "Run", "transitions": [{"to": "Idle", "conditions": [{"parameter": "back"}]}]},
    {"name": "Jump"},
    {"name": "Dead"}],
  "anyState": [{"to": "Dead", "conditions": [{"parameter": "die"}]}]
})";

// One row of the trigger table: what is set before each frame, and the state and triggers left at
// the end.
struct TriggerCase {
    const char* name;
    // Frames; before each, its actions: "+x" sets trigger x, "-x" resets it, "=b" sets bool b.
    std::vector<std::vector<std::string>> frames;
    // The state after the last frame, which may be reached through several transitions.
    const char* state;
    std::vector<std::string> stillSet;  // triggers set afterwards (all others clear)
};

// A trigger stays set until a transition that tests it fires; being tested without success does
// not clear it. In the third case "back" waits through the first frame in Idle. In the second
// frame "go" leads to Run, where the waiting "back" leads straight on to Idle, so one frame takes
// two transitions and both triggers end up clear. In the last case the second "die" stays set
// because Dead is already the current state.
TEST(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatFires) {
    const TriggerCase cases[] = {
        {"consumed by the transition it fires", {{"+go"}}, "Run", {}},
        {"kept when no transition consumes it", {{"+back"}}, "Idle", {"back"}},
        {"a kept trigger fires once its state comes", {{"+back"}, {"+go"}}, "Idle", {}},
        {"reset before the frame", {{"+go", "-go"}}, "Idle", {}},
        {"waits for the other condition", {{"+jump"}}, "Idle", {"jump"}},
        {"fires when the other condition comes", {{"+jump"}, {"=grounded"}}, "Jump", {}},
        {"any-state transitions go first", {{"+go", "+die"}}, "Dead", {"go"}},
        {"any state does not restart its own target", {{"+die"}, {"+die"}}, "Dead", {"die"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.Use(kTriggerController);
        for (const auto& actions : c.frames) {
            for (const auto& a : actions) {
                const std::string p = a.substr(1);
                if (a[0] == '+') s.animator->SetTrigger(p);
                if (a[0] == '-') s.animator->ResetTrigger(p);
                if (a[0] == '=') s.animator->SetBool(p, true);
            }
            // One frame for each group of actions, so actions in the same group are seen together.
            // This is what lets "+go" followed by "-go" cancel out.
            s.world.Frame(0.1);
        }
        EXPECT_EQ(s.State(), c.state);
        // Checks the triggers that should be clear as well as those that should be set. GetBool
        // reads a trigger without consuming it.
        for (const char* t : {"go", "back", "jump", "die"}) {
            const bool expected = std::find(c.stillSet.begin(), c.stillSet.end(), t) != c.stillSet.end();
            EXPECT_EQ(s.animator->GetBool(t), expected) << t;
        }
    }
}

// One row of the exit time table. Both clips are 1 s long, so normalized time and clip seconds are
// the same number.
struct ExitCase {
    const char* name;
    bool loop;
    float exitTime;
    // These multiply each other. The state speed belongs to state A alone, while the other two
    // also affect B.
    float stateSpeed = 1, animatorSpeed = 1, timeScale = 1;
    bool conditioned = false;  // the transition also needs bool "ok"
    // Counted from zero; -1 matches no frame, so "ok" is then never set.
    int okAtFrame = -1;        // frame before which "ok" is set
    int frames;                // of 0.1 s
    const char* state;
    // Counts whole passes as well, so a looping state can stand at 1.4.
    float normalizedTime;
};

// Time left over after the exit point is carried into the next state. With state speed 2, three
// frames give 0.3 s; A reaches 0.5 after 0.25 s, and B, at its own speed of 1, gets the remaining
// 0.05. With animator speed 2 both states run fast, so B gets 0.05 * 2 = 0.1. If the condition
// comes after the exit time, nothing is carried over from the wait: A stands at 0.8, and the whole
// ninth frame of 0.1 s goes to B.
TEST(AnimatorTest, ExitTimeTransitionsFireWhenTheTimeIsReached) {
    const ExitCase cases[] = {
        {"before the exit time", false, 0.5f, 1, 1, 1, false, -1, 4, "A", 0.4f},
        {"after it, with the rest of the frame in the next state", false, 0.5f, 1, 1, 1, false, -1, 6, "B",
         0.1f},
        {"state speed doubles the clock", false, 0.5f, 2, 1, 1, false, -1, 3, "B", 0.05f},
        {"animator speed multiplies both states", false, 0.5f, 1, 2, 1, false, -1, 3, "B", 0.1f},
        {"animator speed 0 freezes", false, 0.5f, 1, 0, 1, false, -1, 10, "A", 0},
        {"scaled time", false, 0.5f, 1, 1, 0.5f, false, -1, 6, "A", 0.3f},
        {"time scale 0 stops it", false, 0.5f, 1, 1, 0, false, -1, 6, "A", 0},
        {"past the first pass of a loop", true, 1.5f, 1, 1, 1, false, -1, 14, "A", 1.4f},
        {"a loop's later exit point", true, 1.5f, 1, 1, 1, false, -1, 16, "B", 0.1f},
        {"exit time with an unmet condition", false, 0.5f, 1, 1, 1, true, -1, 8, "A", 0.8f},
        {"condition met after the exit time", false, 0.5f, 1, 1, 1, true, 8, 9, "B", 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        animtest::Define(s.world, "Animations/A",
                         std::string(R"({"type": "AnimationClip", "length": 1, "loop": )") +
                             (c.loop ? "true" : "false") + "}");
        animtest::Define(s.world, "Animations/B", R"({"type": "AnimationClip", "length": 1})");
        const std::string conditions = c.conditioned ? R"([{"parameter": "ok"}])" : "[]";
        // The exit time and state speed are written into the controller's text, so they pass
        // through the reader as they would from a file.
        s.Use(R"({"type": "AnimatorController", "parameters": [{"name": "ok", "type": "bool"}],
                  "states": [{"name": "A", "clip": "Animations/A", "speed": )" +
              std::to_string(c.stateSpeed) +
              R"(, "transitions": [{"to": "B", "hasExitTime": true, "exitTime": )" +
              std::to_string(c.exitTime) + R"(, "conditions": )" + conditions + R"(}]},
                             {"name": "B", "clip": "Animations/B"}]})");
        s.animator->speed = c.animatorSpeed;
        s.world.clock().SetTimeScale(c.timeScale);
        for (int f = 0; f < c.frames; ++f) {
            // Set before the frame runs, so the transition can fire within that same frame.
            if (f == c.okAtFrame) s.animator->SetBool("ok", true);
            s.world.Frame(0.1);
        }
        EXPECT_EQ(s.State(), c.state);
        EXPECT_NEAR(s.Time(), c.normalizedTime, 1e-4);
    }
}

// Each row gives the pose expected after playing "at" seconds of one clip with five curves. At
// 0.25 s the position is a quarter of (2, 4), the angle a quarter of 90, and red has fallen from 1
// to 0.75, while the stepped scale still holds its first value. Before its first key at 0.99 the
// alpha curve gives that key's value, and past the end the last keys hold.
TEST(AnimatorTest, ClipsPoseChildNodesByPath) {
    struct Case {
        const char* name;
        bool loop;
        // Zero means the first pose alone, without a second frame.
        float at;  // seconds played
        Vec2 position;
        float angle, scale, red, alpha;
    };
    const Case cases[] = {
        {"start", false, 0, {0, 0}, 0, 1, 1, 1},
        {"linear keys interpolate, step keys hold", false, 0.25f, {0.5f, 1}, 22.5f, 1, 0.75f, 1},
        {"a step key switches at its time", false, 0.75f, {1.5f, 3}, 67.5f, 2, 0.25f, 1},
        {"past the end of a clip that does not loop", false, 1.5f, {2, 4}, 90, 2, 0, 0.5f},
        {"a loop starts again", true, 1.25f, {0.5f, 1}, 22.5f, 1, 0.75f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        auto* tint = s.arm->AddComponent<animtest::TintProbe>();
        // The position keys have two numbers, so a z other than zero shows whether the curve
        // leaves it alone.
        s.arm->transform().SetLocalPosition({0, 0, 7});
        animtest::Define(s.world, "Animations/Wave",
                         std::string(R"({"type": "AnimationClip", "length": 1, "loop": )") +
                             (c.loop ? "true" : "false") + R"(, "curves": [
          {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 4]}]},
          {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
          {"path": "Arm", "property": "scale", "interpolation": "step",
           "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]},
          {"path": "Arm", "property": "color", "keys": [{"time": 0, "value": "#FFFFFF"}, {"time": 1, "value": [0, 1, 1]}]},
          {"path": "Arm", "property": "alpha", "keys": [{"time": 0.99, "value": 1}, {"time": 1, "value": 0.5}]}]})");
        s.Use(R"({"type": "AnimatorController", "states": [{"name": "Wave", "clip": "Animations/Wave"}]})");
        s.world.Frame(0);  // first frame: the pose at time 0
        if (c.at > 0) {
            // Reaches any clip time in one frame of 0.25 s, which stays below the frame cap. For
            // 1.5 s the speed is 6, and 6 * 0.25 = 1.5.
            s.animator->speed = c.at / 0.25f;
            s.world.Frame(0.25);
        }
        const Transform& arm = s.arm->transform();
        EXPECT_NEAR(arm.localPosition().x, c.position.x, 1e-4);
        EXPECT_NEAR(arm.localPosition().y, c.position.y, 1e-4);
        EXPECT_FLOAT_EQ(arm.localPosition().z, 7) << "two-number positions keep z";
        EXPECT_NEAR(arm.localEulerAngles().z, c.angle, 1e-3);
        EXPECT_FLOAT_EQ(arm.localScale().x, c.scale);
        EXPECT_FLOAT_EQ(arm.localScale().z, 1) << "a uniform scale key keeps z";
        EXPECT_NEAR(tint->color.r, c.red, 1e-4);
        EXPECT_NEAR(tint->color.a, c.alpha, 1e-4) << "alpha curves keep the colour, colour curves set it";
        EXPECT_FLOAT_EQ(s.hero->transform().localPosition().x, 0) << "only the named node moves";
    }
}

// Switching off the object and switching off the component must behave alike: the state is frozen
// while off and goes back to the default on return, but parameter values survive.
TEST(AnimatorTest, ReactivationRestartsFromTheDefaultState) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "component disabled");
        Stage s;
        animtest::Define(s.world, "Animations/Long", R"({"type": "AnimationClip", "length": 2})");
        s.Use(R"({"type": "AnimatorController",
                  "parameters": [{"name": "go", "type": "trigger"}, {"name": "hold", "type": "bool"}],
                  "states": [{"name": "Idle", "clip": "Animations/Long",
                              "transitions": [{"to": "Run", "conditions": [{"parameter": "go"}]}]},
                             {"name": "Run", "clip": "Animations/Long"}]})");
        s.animator->SetTrigger("go");
        s.animator->SetBool("hold", true);
        // The trigger is consumed on the way to Run, so it cannot send the animator there again
        // after the restart.
        s.world.Step(3);
        ASSERT_EQ(s.State(), "Run");
        if (wholeObject)
            s.hero->SetActive(false);
        else
            s.animator->SetEnabled(false);
        s.world.Step(2);
        EXPECT_EQ(s.State(), "Run") << "an inactive animator does not advance";
        if (wholeObject)
            s.hero->SetActive(true);
        else
            s.animator->SetEnabled(true);
        // Read before any further step, because the reset happens at the moment of activation and
        // not in the next frame.
        EXPECT_EQ(s.State(), "Idle");
        EXPECT_FLOAT_EQ(s.Time(), 0);
        EXPECT_TRUE(s.animator->GetBool("hold")) << "parameters keep their values";
        s.world.Step(1);
        // One step of time divided by the clip length of 2 s. A larger value would mean that time
        // from before the restart was kept.
        EXPECT_NEAR(s.Time(), World::kHeadlessInterval / 2, 1e-5);
    }
}

// Play takes effect at once, so state and time are read without running a frame. Mistakes are
// logged rather than thrown, and they leave the current state as it was.
TEST(AnimatorTest, PlayJumpsToAStateAndReportsMistakes) {
    Stage s;
    s.Use(kTriggerController);
    s.animator->Play("Jump", 0, 0.5f);
    EXPECT_EQ(s.State(), "Jump");
    EXPECT_FLOAT_EQ(s.Time(), 0.5f);
    LogCapture log;
    s.animator->Play("Nowhere");
    s.animator->SetTrigger("fly");
    // Repeated to show that the same unknown name is not reported twice. The second warning comes
    // from the next call, which treats a trigger as a float.
    s.animator->SetTrigger("fly");
    s.animator->SetFloat("go", 1);
    EXPECT_EQ(s.State(), "Jump") << "an unknown state changes nothing";
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(log.Warnings(), 2) << "each unknown or mistyped parameter is reported once";
    EXPECT_TRUE(log.Contains("\"fly\""));
}

// Loads a template from the test data folder instead of JSON text in the code, so the animator
// gets its controller through a field of the template. The animator system has to exist before
// frames can advance it.
TEST(AnimatorTest, ControllerAndClipFilesLoadThroughTheAnimatorField) {
    World world(World::Options{BOLTFALL_TESTDATA_DIR "/anim", 1, false});
    world.GetOrAddSystem<AnimatorSystem>();
    GameObject* hand = world.Instantiate("Templates/Hand");
    ASSERT_NE(hand, nullptr);
    auto* animator = hand->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Rest");
    EXPECT_FLOAT_EQ(animator->GetFloat("weight"), 0.25f) << "parameters start at their defaults";
    animator->SetInteger("mood", 2);
    // The template's speed of 0.5 turns the frame of 0.2 s into 0.1 s of clip time, all of it
    // spent in Wave.
    world.Frame(0.2);  // Rest -mood > 1-> Wave, then 0.1 s of clip time
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Wave");
    EXPECT_TRUE(animator->GetCurrentStateInfo().loop);
    EXPECT_NEAR(hand->Find("Finger")->transform().localEulerAngles().z, 20, 1e-3);
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetCurrentStateInfo(1).name, "Blink");
}

// Faults reach the caller in two ways: clip faults throw, while controller faults are logged. The
// test joins both texts and searches for the message, so it accepts either way.
TEST(AnimatorTest, FaultyDataIsReported) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;  // a DataError for clips, a logged error for controllers
    };
    const Case cases[] = {
        {"unknown property",
         R"({"type": "AnimationClip", "curves": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]})",
         "unknown value 'size'"},
        {"mixed key sizes", R"({"type": "AnimationClip", "curves": [{"property": "position",
           "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]})",
         "same number of components"},
        {"keys out of order", R"({"type": "AnimationClip", "curves": [{"property": "alpha",
           "keys": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]}]})",
         "not in time order"},
        {"a rotation as a vector", R"({"type": "AnimationClip", "curves": [{"property": "rotation",
           "keys": [{"time": 0, "value": [0, 0]}]}]})",
         "has 1 numbers"},
        {"transition to nowhere",
         R"({"type": "AnimatorController", "states": [{"name": "A", "transitions": [{"to": "Z"}]}]})",
         "unknown state 'Z'"},
        {"unknown parameter", R"({"type": "AnimatorController", "states": [{"name": "A", "transitions": [
           {"to": "A", "conditions": [{"parameter": "nope"}]}]}]})",
         "unknown parameter 'nope'"},
        {"comparison on a trigger",
         R"({"type": "AnimatorController", "parameters": [{"name": "t", "type": "trigger"}],
           "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "t", "mode": "greater"}]}]}]})",
         "does not fit"},
        {"unknown default state",
         R"({"type": "AnimatorController", "defaultState": "Q", "states": [{"name": "A"}]})",
         "unknown default state 'Q'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because they all file their asset under the same path.
        World world(World::Options{"", 1, false});
        // Has to exist before Define runs, or the controller messages would be missed.
        LogCapture log;
        std::string error;
        try {
            animtest::Define(world, "Faulty", c.json);
        } catch (const DataError& e) {
            error = e.what();
        }
        EXPECT_NE((error + log.Text()).find(c.message), std::string::npos) << error << log.Text();
    }
}

}  // namespace
