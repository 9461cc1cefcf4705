/*
 * Runs the routine and child-removal helpers of Utils in a small simulated world whose frames are
 * stepped by hand, so no test waits for real time. A component on a host object starts the
 * routines; each test then steps the world and looks at callbacks, positions, child counts and the
 * number of routines left. The random-number test uses the same fixture because it reseeds the
 * generator through the world.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/core/Utils.h"

using engine::Vec3;
using Zandor::Utils;

namespace {

// Empty on purpose: routines are started on a component, so the tests need one to start them from.
class Host : public engine::Component {};

class UtilsSceneTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        host = world.CreateObject("Host")->AddComponent<Host>();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    engine::World world;
    Host* host = nullptr;
};

TEST_F(UtilsSceneTest, DelayRunCallsBackOnceTheTimeHasPassed) {
    int calls = 0;
    host->StartRoutine(Utils::DelayRun(0.5f, [&] { ++calls; }));
    world.Step(29);  // 29/60 s
    EXPECT_EQ(calls, 0);
    // 31/60 s is about 0.517 s. Going one step past the exact 30/60 s keeps rounding of the summed
    // time from deciding the result.
    world.Step(2);
    EXPECT_EQ(calls, 1);
    host->StartRoutine(Utils::DelayRun(0.1f, nullptr));  // no callback: just ends
    world.Step(10);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(UtilsSceneTest, ShakingStaysInRangeThenRestoresThePosition) {
    engine::GameObject* pin = world.CreateObject("Pin");
    pin->transform().SetLocalPosition({1, 2, 3});
    bool done = false;
    host->StartRoutine(Utils::StartShaking(&pin->transform(), 0.25f, 0.25f, [&] { done = true; }));
    bool moved = false;
    // 14/60 s is about 0.233 s, just short of the 0.25 s shake, so the range is checked while it
    // runs. The two steps after the loop reach 16/60 s, past its end.
    for (int frame = 0; frame < 14 && !done; ++frame) {
        const Vec3 p = pin->transform().localPosition();
        EXPECT_LE(std::abs(p.x - 1), 0.25f);
        EXPECT_LE(std::abs(p.y - 2), 0.25f);
        EXPECT_EQ(p.z, 3);
        moved = moved || p != Vec3(1, 2, 3);
        world.Step();
    }
    world.Step(2);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(done);
    EXPECT_EQ(pin->transform().localPosition(), Vec3(1, 2, 3));
}

TEST_F(UtilsSceneTest, ShakingEndsQuietlyWhenTheTargetGoes) {
    engine::GameObject* pin = world.CreateObject("Pin");
    bool done = false;
    host->StartRoutine(Utils::StartShaking(&pin->transform(), 1.f, 0.25f, [&] { done = true; }));
    world.Step();
    world.Destroy(pin);
    // 70 steps are about 1.17 s, longer than the 1 s shake, so a routine that outlived its target
    // would have had time to set done.
    world.Step(70);
    EXPECT_FALSE(done);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(UtilsSceneTest, RemovingChildrenNowOrAtTheEndOfTheFrame) {
    engine::GameObject* parent = world.CreateObject("Parent");
    for (int i = 0; i < 3; ++i)
        world.CreateObject("Child", &parent->transform());

    // With false the children are switched off at once but stay attached, and counted, until the
    // frame ends.
    Utils::RemoveAllChildren(&parent->transform(), false);
    ASSERT_EQ(parent->transform().childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(parent->transform().GetChild(i)->gameObject().activeSelf());
    world.Step();
    EXPECT_EQ(parent->transform().childCount(), 0u);

    for (int i = 0; i < 3; ++i)
        world.CreateObject("Child", &parent->transform());
    Utils::RemoveAllChildren(&parent->transform(), true);
    EXPECT_EQ(parent->transform().childCount(), 0u);
    Utils::RemoveAllChildren(nullptr, true);

    for (int i = 0; i < 2; ++i)
        world.CreateObject("Child", &parent->transform());
    Utils::DestroyChildren(&parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 2u);
    world.Step();
    EXPECT_EQ(parent->transform().childCount(), 0u);
}

TEST_F(UtilsSceneTest, RandomExcludesTheUpperBoundAndRepeatsWithTheSeed) {
    std::vector<int> first;
    for (int i = 0; i < 500; ++i) {
        const int r = Utils::Random(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6);
        first.push_back(r);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(Utils::Random(4, 4), 4);
    // The first 500 numbers were drawn without seeding, so the replay matches only if a new world
    // starts from seed 1.
    world.random().Seed(1);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(Utils::Random(3, 6), first[i]);
}

}  // namespace
