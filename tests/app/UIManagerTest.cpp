#include "src/app/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace BoltfallGame;
using engine::World;

constexpr UILayer FG = UILayer::FOREGROUND;
// Real view templates: the game view has no animator; the result view and the rating pop-up (not
// full screen) play a show and a hide animation, and so does the full-screen test panel.
const std::string kGame = "UI/Views/GameView";
const std::string kResult = "UI/Views/ResultView";
const std::string kRate = "UI/Views/RateView";
const std::string kFullScreen = "UI/Tests/FullScreenPanel";

// A headless world with the animator system and a view manager.
struct Views {
    World world{World::Options{BOLTFALL_ASSETS_DIR, 1, false}};
    UIManager* manager = nullptr;

    Views() {
        world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
        world.GetOrAddSystem<engine::AnimatorSystem>();
        manager = world.CreateObject("UIManager")->AddComponent<UIManager>();
    }

    UIView* PushAndWait(const std::string& path) {
        UIView* pushed = nullptr;
        manager->PushView(path, FG, [&](UIView* v) { pushed = v; });
        EXPECT_TRUE(engine::test::StepUntil(world, [&] { return pushed != nullptr; })) << path;
        return pushed;
    }
    void PopAndWait() {
        bool done = false;
        manager->PopView(FG, [&] { done = true; });
        EXPECT_TRUE(engine::test::StepUntil(world, [&] { return done; }));
    }
    std::int64_t Frame() const { return world.clock().frameCount; }
    std::size_t LiveViews() const { return world.FindObjectsOfType<UIView>(true).size(); }
};

struct ViewStage : ::testing::Test, Views {};

TEST_F(ViewStage, RequestsOfOneFrameRunOneAtATimeInOrder) {
    std::vector<int> order;
    std::vector<std::int64_t> doneAt(3, -1), startedAt(3, -1);
    for (int i = 0; i < 3; ++i)
        manager->PushView(kResult, FG, [&, i](UIView*) {
            order.push_back(i);
            doneAt[static_cast<std::size_t>(i)] = Frame();
        });
    // The first starts inside its call; the others wait in the queue.
    EXPECT_EQ(LiveViews(), 1u);
    EXPECT_FALSE(manager->IsReady());
    startedAt[0] = Frame();
    ASSERT_TRUE(engine::test::StepUntil(world, [&] {
        for (std::size_t i = 1; i < 3; ++i)
            if (startedAt[i] < 0 && LiveViews() > i) startedAt[i] = Frame();
        return order.size() == 3 && manager->IsReady();
    }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Each queued push starts in the first frame after the previous one ended.
    EXPECT_EQ(startedAt[1], doneAt[0] + 1);
    EXPECT_EQ(startedAt[2], doneAt[1] + 1);
    EXPECT_EQ(manager->Stack(FG).size(), 3u);
}

TEST_F(ViewStage, PushRequestedDuringPopWaitsForThePop) {
    PushAndWait(kResult);
    bool popped = false;
    UIView* pushed = nullptr;
    manager->PopView(FG, [&] { popped = true; });
    manager->PushView(kRate, FG, [&](UIView* v) {
        EXPECT_TRUE(popped);
        pushed = v;
    });
    EXPECT_TRUE(manager->IsInTransition());
    ASSERT_TRUE(engine::test::StepUntil(world, [&] { return pushed != nullptr; }));
    ASSERT_EQ(manager->Stack(FG).size(), 1u);
    EXPECT_EQ(manager->Stack(FG).back().Get(), pushed);
}

// Pushing a full-screen view hides what it covers down to the first full-screen view; popping it
// shows them again, down to the same view, before its own hide animation has played.
TEST(ViewManager, FullScreenViewHidesWhatItCoversAndShowsItAgain) {
    struct Case {
        const char* name;
        std::string lower;  // pushed over the full-screen game view
        bool gameViewShownAgain;
    };
    const Case cases[] = {
        {"over a pop-up", kRate, true},            // the pop-up and the game view under it come back
        {"over full screen", kFullScreen, false},  // the walk stops at the full-screen panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Views stage;
        UIView* game = stage.PushAndWait(kGame);
        UIView* lower = stage.PushAndWait(c.lower);
        UIView* top = stage.PushAndWait(kFullScreen);
        ASSERT_TRUE(game && lower && top);
        EXPECT_FALSE(lower->IsActive());
        EXPECT_FALSE(game->IsActive());
        EXPECT_TRUE(top->IsActive());
        // Hidden views still count for the bottom-up search.
        EXPECT_EQ(stage.manager->GetActiveView<UIView>(FG), game);

        stage.manager->PopView(FG);
        EXPECT_TRUE(top->IsInAnimation());  // its hide animation is still to play
        EXPECT_TRUE(lower->IsActive());
        EXPECT_EQ(game->IsActive(), c.gameViewShownAgain);
        EXPECT_TRUE(engine::test::StepUntil(stage.world, [&] { return stage.manager->IsReady(); }));
        EXPECT_EQ(stage.manager->Stack(FG).size(), 2u);
    }
}

TEST_F(ViewStage, CloseOnAViewBelowTheTopClosesTheTop) {
    UIView* game = PushAndWait(kGame);
    PushAndWait(kRate);
    game->OnClose();
    ASSERT_TRUE(engine::test::StepUntil(world, [&] { return manager->IsReady(); }));
    ASSERT_EQ(manager->Stack(FG).size(), 1u);
    EXPECT_EQ(manager->Stack(FG).back().Get(), game);
}

TEST_F(ViewStage, ViewWithoutAnimatorIsShownAndHiddenWithinTheFrame) {
    UIView* shown = nullptr;
    manager->PushView(kGame, FG, [&](UIView* v) { shown = v; });
    ASSERT_NE(shown, nullptr);
    bool hidden = false;
    manager->PopView(FG, [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_TRUE(manager->IsLayerEmpty(FG));
    world.Step();
    EXPECT_EQ(LiveViews(), 0u);
}

TEST_F(ViewStage, TopQueriesAndEmptyPops) {
    bool asked = false;
    manager->GetTopView(FG, [&](UIView* v) {
        asked = true;
        EXPECT_EQ(v, nullptr);
    });
    EXPECT_TRUE(asked);
    // Popping an empty layer does nothing, its callback included.
    bool popped = false;
    manager->PopView(FG, [&] { popped = true; });
    world.Step(3);
    EXPECT_FALSE(popped);
    EXPECT_TRUE(manager->IsReady());
    // A top query made while a push runs answers with the pushed view once it is on the stack.
    UIView* top = nullptr;
    manager->PushView(kRate, FG);
    manager->GetTopView(FG, [&](UIView* v) { top = v; });
    EXPECT_EQ(top, nullptr);
    ASSERT_TRUE(engine::test::StepUntil(world, [&] { return top != nullptr; }));
    EXPECT_EQ(top, manager->Stack(FG).back().Get());
    EXPECT_EQ(top->GetLayer(), FG);
}

TEST_F(ViewStage, MissingTemplateIsLoggedAndDoesNotBlockTheQueue) {
    UIView* pushed = nullptr;
    manager->PushView("UI/Views/NoSuchView", FG);
    manager->PushView(kGame, FG, [&](UIView* v) { pushed = v; });
    EXPECT_TRUE(engine::test::StepUntil(world, [&] { return pushed != nullptr; }));
    EXPECT_EQ(manager->Stack(FG).size(), 1u);
}

TEST_F(ViewStage, LayersKeepSeparateStacks) {
    manager->PushView("UI/Views/Splash", UILayer::OVERLAY);
    UIView* game = PushAndWait(kGame);
    EXPECT_TRUE(game->IsActive());  // a full-screen view hides only views of its own layer
    EXPECT_FALSE(manager->IsLayerEmpty(UILayer::OVERLAY));
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::BACKGROUND));
}

}  // namespace
