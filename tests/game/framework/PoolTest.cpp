// SceneObjectPool: pre-filled, growing, typed gets, returns and clean-ups.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/game/framework/SceneObjectPool.h"
#include "tests/game/framework/StandIns.h"

using namespace leveltest;
using BoltfallGame::SceneObjectPool;

namespace {

// The member order matters: parent and booger are initialised through world, so world has to be
// declared first.
struct PoolFixture : ::testing::Test {
    engine::World world{TestWorldOptions()};
    engine::GameObject* parent = world.CreateObject("Controller");
    engine::TemplateRef booger = world.assets().LoadTemplate("Templates/Booger");
    // Off the origin on purpose, so that a local position of 0 and a world position of 10 can be
    // told apart.
    void SetUp() override { parent->transform().SetPosition({10, 0, 0}); }
};

TEST_F(PoolFixture, StartsWithDeactivatedObjectsAtTheParentsOrigin) {
    SceneObjectPool pool(booger, 2, &parent->transform());
    EXPECT_EQ(pool.ReadyCount(), 2u);
    ASSERT_EQ(parent->transform().childCount(), 2u);
    engine::GameObject& o = parent->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(o.activeSelf());
    EXPECT_TRUE(o.GetComponent<TestBooger>()->WasCreated()) << "made through instantiation, hooks run";
    EXPECT_EQ(o.transform().localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_NEAR(o.transform().position().x, 10, 1e-5);
}

TEST_F(PoolFixture, GrowsWhenDryAndReusesTheLastReturnedFirst) {
    SceneObjectPool pool(booger, 1, &parent->transform());
    engine::GameObject* a = pool.Get();
    // The pool was filled with one object, so this second get has to make a new one.
    engine::GameObject* b = pool.Get();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(b->activeSelf()) << "handed out deactivated; the caller activates";
    EXPECT_EQ(pool.ActiveCount(), 2u);
    a->SetActive(true);
    pool.Deactive(a);
    pool.Deactive(b);
    pool.Deactive(b);  // a second return of one object
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.ReadyCount(), 2u) << "a returned object is pooled once";
    // Last in, first out: a went back first and b after it, so b comes out before a.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
}

TEST_F(PoolFixture, DestroyedPooledObjectIsReplaced) {
    SceneObjectPool pool(booger, 1, &parent->transform());
    engine::GameObject* first = pool.Get();
    pool.Deactive(first);
    // The object dies while it lies in the pool, so the next get meets a dead entry and must not
    // hand it out.
    world.DestroyImmediate(first);
    engine::GameObject* next = pool.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsAlive());
}

TEST_F(PoolFixture, TypedGetWithoutTheComponentReturnsNothingAndKeepsTheObject) {
    SceneObjectPool pool(booger, 1, &parent->transform());
    // The failed get must put its object back, or it would stay counted as active and the
    // TestBooger get below would have to grow the pool.
    EXPECT_EQ(pool.Get<TestSubChar>(), nullptr);
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.ReadyCount(), 1u);
    EXPECT_NE(pool.Get<TestBooger>(), nullptr);
}

TEST_F(PoolFixture, CleanUpKeepsTheInitialSizeAndClearAllDestroysEverything) {
    SceneObjectPool pool(booger, 1, &parent->transform());
    // Refs, because some of these objects are destroyed below and the survivors are counted by
    // which Refs still hold.
    std::vector<engine::Ref<engine::GameObject>> out;
    for (int i = 0; i < 3; ++i)
        out.emplace_back(pool.Get());
    // Three gets from a pool of one leave one initial and two grown objects; the clean-up keeps
    // one and requests the destruction of two, which the step carries out.
    pool.CleanUpObjects();
    world.Step(1);
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.ReadyCount(), 1u);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const auto& r) { return bool(r); }), 1);
    pool.ClearAll();
    world.Step(1);
    EXPECT_EQ(parent->transform().childCount(), 0u);
    EXPECT_EQ(pool.ReadyCount(), 0u);
}

TEST_F(PoolFixture, MissingTemplateIsReportedAndGivesNothing) {
    // Opened before the pool is built, so that errors from the pre-fill count as well as those
    // from the get.
    engine::LogCapture log;
    SceneObjectPool pool(nullptr, 1, &parent->transform());
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_GE(log.Errors(), 1);
}

}  // namespace
