// Frame timing: capped, scaled intervals and the fixed-step catch-up.
#include <gtest/gtest.h>

#include "tests/engine/Probe.h"

using namespace engine;

namespace {

struct StepCase {
    const char* name;
    double interval;
    float timeScale;
    int frames;
    int fixedSteps;    // over all frames
    float deltaTime;   // as read in a per-frame hook of the last frame
    float fixedDelta;  // as read in a fixed-step hook
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

class DeltaProbe : public Component {
  public:
    int fixedCount = 0, updateCount = 0;
    // Starting at -1 keeps a hook that did not run from passing, since the table expects deltas of
    // 0 or more.
    float lastDelta = -1, lastFixedDelta = -1;
    void OnFixedUpdate() override {
        // Inside a fixed step deltaTime reads the step length, not the frame interval: SlowFrames
        // expects 0.02 here and 0.05 in OnUpdate.
        ++fixedCount;
        lastFixedDelta = Time::deltaTime();
    }
    void OnUpdate() override {
        ++updateCount;
        lastDelta = Time::deltaTime();
    }
};

TEST_P(FixedStepTest, StepsPerFrame) {
    const auto& c = GetParam();
    World world;
    world.clock().SetTimeScale(c.timeScale);
    auto* probe = world.CreateObject("p")->AddComponent<DeltaProbe>();
    for (int i = 0; i < c.frames; ++i)
        world.Frame(c.interval);
    EXPECT_EQ(probe->fixedCount, c.fixedSteps);
    EXPECT_EQ(probe->updateCount, c.frames) << "per-frame hooks run whatever the scale";
    EXPECT_NEAR(probe->lastDelta, c.deltaTime, 1e-6);
    // With scale or interval 0 no fixed step runs and lastFixedDelta is still -1, so there is
    // nothing to compare.
    if (c.fixedSteps > 0) {
        EXPECT_NEAR(probe->lastFixedDelta, c.fixedDelta, 1e-6);
    }
    // The cap of a third of a second applies before the sum: one frame of 1.0 s counts as 0.333 s.
    EXPECT_NEAR(world.clock().unscaledTime, std::min(c.interval, 1.0 / 3.0) * c.frames, 1e-6)
        << "unscaled time ignores the scale";
}

// Steps are the capped, scaled time divided by 0.02, with the remainder carried over between
// frames. Two frames of 0.05 give 0.1, so 5 steps; one frame of 1.0 is cut to a third, and 0.333 /
// 0.02 gives 16 whole steps. A scale of -1 leaves the scale at 1.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(StepCase{"OneStepPerFrame", 0.02, 1.f, 10, 10, 0.02f, 0.02f},
                                           StepCase{"SixtyHertz", 1.0 / 60, 1.f, 60, 50, 1.f / 60, 0.02f},
                                           StepCase{"SlowFrames", 0.05, 1.f, 2, 5, 0.05f, 0.02f},
                                           StepCase{"CappedAtAThird", 1.0, 1.f, 1, 16, 1.f / 3, 0.02f},
                                           StepCase{"ScaleZero", 0.02, 0.f, 10, 0, 0.f, 0.02f},
                                           StepCase{"HalfSpeed", 0.04, 0.5f, 10, 10, 0.02f, 0.02f},
                                           StepCase{"DoubleSpeed", 0.02, 2.f, 5, 10, 0.04f, 0.02f},
                                           StepCase{"NegativeScaleIgnored", 0.02, -1.f, 3, 3, 0.02f, 0.02f},
                                           StepCase{"ZeroInterval", 0.0, 1.f, 5, 0, 0.f, 0.02f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(ClockTest, HeadlessStepAdvancesAFixedIntervalAndCountsFrames) {
    World world;
    // Each headless frame is 1/60 s, so 120 frames make 2 s.
    world.Step(120);
    EXPECT_EQ(world.clock().frameCount, 120);
    EXPECT_NEAR(world.clock().time, 2.0, 1e-9);
    EXPECT_NEAR(world.clock().realtimeSinceStartup, 2.0, 1e-9);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 1000; ++i) {
        const int r = a.RangeInclusive(1, 3);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        sawMin |= r == 1;
        sawMax |= r == 3;
        // Range on integers leaves out its upper end, unlike RangeInclusive: 0 to 3 gives 0, 1 or
        // 2.
        const int e = a.Range(0, 3);
        ASSERT_LT(e, 3);
        const float f = a.Range(2.f, 4.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LT(f, 4.f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range returns its lower end.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
