// Asynchronous scene loading with activation held back, unloading and the build list.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/Probe.h"

using namespace engine;
using enginetest::HooksOf;
using enginetest::Joined;
using enginetest::Probe;

namespace {

// Two operations share one queue. The load is asked for first, so the unload has to wait until the
// load has been allowed to activate, however many frames pass.
TEST(SceneManagerTest, HeldBackLoadStopsAtNinetyPercentAndBlocksTheQueue) {
    Probe::Log().clear();
    World world(enginetest::TestWorldOptions());
    ASSERT_NE(world.scenes().LoadScene("LevelB", LoadSceneMode::Additive), nullptr);
    auto load = world.scenes().LoadSceneAsync("Boot", LoadSceneMode::Additive);
    load->allowSceneActivation = false;
    auto unload = world.scenes().UnloadSceneAsync("LevelB");
    // Frames 1 to 5 pass with activation off: progress stays at 0.9 and no hook of the scene runs.
    world.Step(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_FALSE(unload->IsDone()) << "operations behind a held-back load wait";
    EXPECT_NE(world.scenes().GetSceneByName("LevelB"), nullptr);
    EXPECT_TRUE(HooksOf("boot").empty());

    load->allowSceneActivation = true;
    world.Step(1);
    EXPECT_TRUE(load->IsDone());
    ASSERT_NE(load->scene(), nullptr);
    EXPECT_EQ(load->scene()->buildIndex(), 0);
    // The number behind each @ is the frame: five held frames plus this one make 6.
    EXPECT_EQ(Joined(HooksOf("boot")), "create@6 enable@6 start@6 fixed@6 update@6 late@6")
        << "activated in phase 2: the whole frame follows";
    world.Step(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(world.scenes().GetSceneByName("LevelB"), nullptr);
    // The unload gets its turn one frame after the load finished, in frame 7.
    EXPECT_EQ(HooksOf("b").back(), "destroy@7");
}

TEST(SceneManagerTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    World world(enginetest::TestWorldOptions());
    world.scenes().LoadScene("Boot");
    GameObject* keeper = world.CreateObject("Keeper");
    world.MakePersistent(keeper);
    // A handle goes empty when its object is destroyed, so testing it shows whether the keeper
    // survived without touching a possibly dangling pointer.
    Ref<GameObject> keep(keeper);
    // No mode is passed here, and the default replaces the loaded scenes.
    auto op = world.scenes().LoadSceneAsync("LevelB");
    world.Step(2);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(world.scenes().sceneCount(), 1);
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "LevelB");
    EXPECT_TRUE(keep);
    EXPECT_EQ(world.FindObject("Boot"), nullptr);
}

TEST(SceneManagerTest, BuildIndicesAndAFailedLoad) {
    World world(enginetest::TestWorldOptions());
    EXPECT_EQ(world.scenes().sceneCountInBuildSettings(), 3);
    Scene* loose = world.scenes().LoadScene("Scenes/Broken.json");
    EXPECT_EQ(loose, nullptr);
    LogCapture log;
    Log::SetEcho(false);
    // A missing scene still completes its operation, marked as failed, so code waiting for IsDone
    // does not wait forever.
    auto op = world.scenes().LoadSceneAsync("Missing", LoadSceneMode::Additive);
    world.Step(2);
    Log::SetEcho(true);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(log.Errors(), 1);
    // Three scenes in the build list means indices 0 to 2; LevelB is the last.
    auto byIndex = world.scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
    world.Step(2);
    ASSERT_TRUE(byIndex->scene());
    EXPECT_EQ(byIndex->scene()->name(), "LevelB");
}

}  // namespace

namespace {
TEST(SceneManagerTest, AFaultySingleLoadLeavesTheRunningScenesAlone) {
    World world(enginetest::TestWorldOptions());
    ASSERT_NE(world.scenes().LoadScene("LevelB"), nullptr);
    engine::LogCapture log;
    engine::Log::SetEcho(false);
    // Both calls use the default mode, which would replace LevelB on success. Null must come back
    // with nothing unloaded.
    EXPECT_EQ(world.scenes().LoadScene("Scenes/BadLayer"), nullptr);
    EXPECT_EQ(world.scenes().LoadScene("Scenes/Broken"), nullptr);
    engine::Log::SetEcho(true);
    EXPECT_NE(world.scenes().GetSceneByName("LevelB"), nullptr);
    EXPECT_NE(world.FindObject("B"), nullptr);
}
}  // namespace
