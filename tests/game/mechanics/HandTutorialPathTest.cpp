// The tutorial hand's state machine, driven frame by frame.
#include <gtest/gtest.h>

#include "engine/core/FieldIO.h"
#include "engine/core/Tintable.h"
#include "engine/core/World.h"
#include "src/game/mechanics/HandTutorialPath.h"

using BoltfallGame::HandTutorialPath;
using STATE = HandTutorialPath::STATE;

namespace {

// The hand picture: a tintable component that keeps the colour it is given.
class TestTint : public engine::Component, public engine::Tintable {
  public:
    // White is only the starting value. The template supplies the real colour through Reflect,
    // such as the green of 0xE0 that the first test expects to survive the fade.
    engine::Color color = engine::Color::White();
    template <class V>
    void Reflect(V& v) {
        v("color", color);
    }
    engine::Color GetTint() const override { return color; }
    void SetTint(const engine::Color& c) override { color = c; }
};
ENGINE_REGISTER_COMPONENT(TestTint, "TestTint");

engine::World::Options TestWorldOptions() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_TESTDATA_DIR "/game/mechanics";
    return o;
}

// One hand in a world of its own. The pointers refer to objects that this world owns, so they are
// good only as long as the run lives and the template's objects are not destroyed.
struct HandRun {
    engine::World world{TestWorldOptions()};
    HandTutorialPath* hand = nullptr;
    engine::GameObject* picture = nullptr;
    TestTint* tint = nullptr;

    explicit HandRun(const char* tmpl) {
        engine::GameObject* root = world.Instantiate(tmpl);
        hand = root ? root->GetComponent<HandTutorialPath>() : nullptr;
        EXPECT_NE(hand, nullptr);
        picture = root->Find("Hand");
        tint = picture->GetComponent<TestTint>();
        // One frame passes before a test acts, so each test meets a hand that has already been
        // through its first update.
        world.Step(1);
    }
    // The states entered over `frames` frames, each recorded once when first seen after a change.
    std::vector<STATE> Run(int frames) {
        // The state at the call is the first entry. A state that comes and goes within a single
        // step is not recorded, because the hand is looked at only after each step.
        std::vector<STATE> seen{hand->GetState()};
        for (int i = 0; i < frames; ++i) {
            world.Step(1);
            if (hand->GetState() != seen.back()) seen.push_back(hand->GetState());
        }
        return seen;
    }
    // Steps first and looks afterwards, so the result is at least 1 even if the hand is already in
    // that state. Gives -1 when the limit runs out.
    int FramesUntil(STATE s, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(1);
            if (hand->GetState() == s) return i;
        }
        return -1;
    }
    engine::Vec3 Position() const { return picture->transform().localPosition(); }
};

TEST(HandTutorialPathTest, HiddenUntilShownThenFadesInAtTheFirstPoint) {
    HandRun run("Templates/Hand");
    EXPECT_EQ(run.hand->GetState(), STATE::HIDE);
    EXPECT_FALSE(run.picture->activeSelf());
    EXPECT_EQ(run.hand->GetPointCount(), 3);
    run.hand->TriggerTutorial();
    EXPECT_EQ(run.hand->GetState(), STATE::FADE_IN) << "showing passes straight on to the fade-in";
    EXPECT_TRUE(run.picture->activeSelf());
    EXPECT_FLOAT_EQ(run.tint->color.a, 0);
    EXPECT_FLOAT_EQ(run.tint->color.g, 0xE0 / 255.f) << "only the alpha changes";
    // A whole fade takes 15 frames. After 7 of them a linear fade would stand at 7 / 15, about
    // 0.47, so an alpha above 0.5 proves the ease-out.
    run.world.Step(7);
    EXPECT_GT(run.tint->color.a, 0.5f) << "ease-out: past half way before half the time";
    EXPECT_GT(run.picture->transform().localScale().x, 1);
    EXPECT_LT(run.picture->transform().localScale().x, 2);
    // The 7 frames already stepped belong to the fade and are added back. A total of 15 frames
    // makes 0.25 s, and the tolerance allows one and a half frames.
    const int frames = 7 + run.FramesUntil(STATE::PLAYING);
    EXPECT_NEAR(frames / 60.0, HandTutorialPath::FADE_TIMER, 1.5 / 60);
    EXPECT_FLOAT_EQ(run.tint->color.a, 1);
    EXPECT_FLOAT_EQ(run.picture->transform().localScale().x, 1);
}

TEST(HandTutorialPathTest, PlaysThePathFadesOutWaitsAndRepeats) {
    HandRun run("Templates/Hand");
    run.hand->TriggerTutorial();
    run.FramesUntil(STATE::PLAYING);
    // Holds the position from before each step, so after the loop it is the last one seen while
    // still playing. It may lie one frame short of the path's end, hence the tolerance of 0.05.
    engine::Vec3 last = run.Position();
    while (run.hand->GetState() == STATE::PLAYING) {
        last = run.Position();
        run.world.Step(1);
    }
    EXPECT_NEAR(last.x, 2, 0.05);
    EXPECT_NEAR(last.y, 1, 0.05) << "the hand glides to the last point";
    EXPECT_EQ(run.hand->GetState(), STATE::FADE_OUT);
    const int fadeOut = run.FramesUntil(STATE::WAIT);
    EXPECT_NEAR(fadeOut / 60.0, HandTutorialPath::FADE_TIMER, 1.5 / 60);
    EXPECT_FLOAT_EQ(run.tint->color.a, 0);
    const int wait = run.FramesUntil(STATE::FADE_IN);
    EXPECT_NEAR(wait / 60.0, run.hand->waitTime, 1.5 / 60);
    // Checked in the frame in which the new fade-in is first seen: the hand must already have
    // jumped back, or it would appear at the old end of the path.
    EXPECT_EQ(run.Position(), engine::Vec3(0, 0, 0)) << "starts again at the first point";
}

TEST(HandTutorialPathTest, SinglePointFadesInThereThenAtOnceOut) {
    HandRun run("Templates/HandOnePoint");
    run.hand->TriggerTutorial();
    EXPECT_EQ(run.Position(), engine::Vec3(1, -1, 0));
    // Changes are seen at frame 15 (fade-out), 30 (wait), 60 (fade-in) and 75 (fade-out). The next
    // one would come at 90, so 80 frames end safely between two changes.
    const auto states = run.Run(80);  // 15 + 15 + 30 + 15 frames, and into the second fade-out
    EXPECT_EQ(states, (std::vector<STATE>{STATE::FADE_IN, STATE::FADE_OUT, STATE::WAIT, STATE::FADE_IN,
                                          STATE::FADE_OUT}))
        << "playing a one-point path ends at once";
    EXPECT_EQ(run.Position(), engine::Vec3(1, -1, 0));
}

// With no point to stand on, the trigger must leave the picture off, and 120 frames later it must
// still be off.
TEST(HandTutorialPathTest, WithoutPointsStaysHidden) {
    HandRun run("Templates/HandNoPoints");
    run.hand->TriggerTutorial();
    run.world.Step(120);
    EXPECT_FALSE(run.picture->activeSelf());
}

TEST(HandTutorialPathTest, DismissDuringAFadeHidesAtOnceAndAShowRestartsFromTheFirstPoint) {
    HandRun run("Templates/Hand");
    run.hand->TriggerTutorial();
    run.world.Step(5);
    run.hand->Dismiss();
    EXPECT_EQ(run.hand->GetState(), STATE::HIDE);
    EXPECT_FALSE(run.picture->activeSelf());
    // Twice the length of a fade: one that was still running after the dismissal would have
    // finished by now and changed the state.
    run.world.Step(30);
    EXPECT_EQ(run.hand->GetState(), STATE::HIDE);
    run.hand->TriggerTutorial();
    EXPECT_EQ(run.hand->GetState(), STATE::FADE_IN);
    EXPECT_TRUE(run.picture->activeSelf());
    EXPECT_FLOAT_EQ(run.tint->color.a, 0) << "the fade starts over";
    // The full 15 frames are needed again. A fade that went on from the 5 frames before the
    // dismissal would need only 10.
    EXPECT_EQ(run.FramesUntil(STATE::PLAYING), 15);
}

TEST(HandTutorialPathTest, ShowWhilePlayingRestartsWithAFadeInAtTheFirstPoint) {
    HandRun run("Templates/Hand");
    run.hand->TriggerTutorial();
    run.FramesUntil(STATE::PLAYING);
    run.world.Step(10);
    ASSERT_EQ(run.hand->GetState(), STATE::PLAYING);
    // The hand must have left the first point by now, or finding it there after the second trigger
    // would prove nothing.
    EXPECT_GT(run.Position().x, 0.1f);
    run.hand->TriggerTutorial();
    EXPECT_EQ(run.hand->GetState(), STATE::FADE_IN);
    EXPECT_EQ(run.Position(), engine::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(run.tint->color.a, 0);
}

}  // namespace
