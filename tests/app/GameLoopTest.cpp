// The level loop through the engine with the real view templates: a level begun by the game
// view, won (result view, coins, the next level swapped in) or lost (the same level again), and
// the buttons and keys a player uses, pressed through the pointer and key input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/app/Coins.h"
#include "src/app/DesktopShortcuts.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/app/QuitView.h"
#include "src/app/RateView.h"
#include "src/app/ResultView.h"
#include "src/app/UIManager.h"
#include "src/game/framework/BaseGame/BaseGame.h"
#include "src/services/TrackingManager.h"
#include "tests/support/ShippedWorld.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace BoltfallGame;
using State = GameView::State;

// Character scenes that end by themselves once begun: the hero walks to the girl (a win), lava
// pours onto the hero (a loss).
const std::string kWin = "Scenes/Tests/Characters/HeroMeetsGirl";
const std::string kWin2 = "Scenes/Tests/Characters/TwoGirls";
const std::string kLose = "Scenes/Tests/Characters/LavaOnHero";

class GameLoop : public ::testing::Test {
  protected:
    engine::test::ShippedWorld shipped;
    engine::World& world = shipped.world();
    UIManager* ui = nullptr;
    GameApplication* app = nullptr;
    GameView* view = nullptr;

    void SetUp() override {
        world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
        world.GetOrAddSystem<engine::AnimatorSystem>();
        world.GetOrAddSystem<engine::InputSystem>().defaultView().screenSize = engine::Vec2(540, 960);
        world.GetOrAddSystem<engine::UiSystem>();
        ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        world.CreateObject("Shortcuts")->AddComponent<DesktopShortcuts>();
        app = GameApplication::Instance();
    }

    // Plays `levels` (scene paths standing in for the build's level scenes) from the first.
    void Start(const std::vector<std::string>& levels) {
        app->scenesInBuild = levels;
        app->GenerateLevelList(levels);
        ui->PushView("UI/Views/GameView", UILayer::FOREGROUND, [this](UIView* v) {
            view = dynamic_cast<GameView*>(v);
            view->Begin();
            view->SetReady();
        });
        ASSERT_TRUE(Until([&] { return view && view->GetState() == State::RUN; }));
    }

    bool Until(const std::function<bool()>& done) { return engine::test::StepUntil(world, done); }

    // Taps the middle of a widget through the pointer input, as a player's mouse click would.
    void Tap(const engine::GameObject& target) {
        engine::Vec2 centre{-1, -1};
        auto& uiSystem = world.GetOrAddSystem<engine::UiSystem>();
        for (engine::Canvas* canvas : uiSystem.SortedCanvases())
            uiSystem.Walk(*canvas, 540, 960, [&](engine::GameObject& o, const engine::UiNode& node) {
                if (&o == &target)
                    centre = node.toScreen(
                        engine::Vec2(node.rect.x + node.rect.width / 2, node.rect.y + node.rect.height / 2));
            });
        ASSERT_GE(centre.x, 0) << target.name() << " is not on screen";
        world.GetSystem<engine::InputSystem>()->Tap(-1, centre);
        world.Step();
    }
    void Press(engine::Key key) {
        world.GetSystem<engine::InputSystem>()->PressKey(key);
        world.Step();
    }

    ResultView* Result() const { return ui->GetActiveView<ResultView>(UILayer::FOREGROUND); }
    int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : Zandor::TrackingManager::Instance()->PendingEvents())
            if (e.eventName == name) ++n;
        return n;
    }
    int LoadedLevelScenes(const std::string& path) const {
        int n = 0;
        for (int i = 0; i < world.scenes().sceneCount(); ++i)
            if (world.scenes().GetSceneAt(i)->path().find(path) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(GameLoop, WinShowsTheResultViewThenSwapsInTheNextLevel) {
    Start({kWin, kWin2});
    EXPECT_EQ(view->GetLevelName(), kWin);
    EXPECT_EQ(Events("level_attempts_1"), 1);

    // The win: the icon plays, then the result view opens while the next level loads behind it.
    ASSERT_TRUE(Until([&] { return view->GetState() == State::SHOW_ICON; }));
    EXPECT_EQ(view->GetGameResult(), GameView::GameResult::WIN);
    ASSERT_TRUE(Until([&] { return view->GetState() == State::RESULT; }));
    EXPECT_EQ(view->GetLoadingLevelName(), kWin2);
    EXPECT_EQ(Events("completed_level_1"), 1);
    ASSERT_TRUE(Until([&] { return Result() && ui->IsReady(); }));
    ResultView* result = Result();
    EXPECT_FALSE(result->isFullscreen) << "the game view under it must keep running its routines";
    EXPECT_TRUE(view->IsActive());

    // Without an ad service the triple offer is shown at once and the video button hidden.
    EXPECT_FALSE(result->btnRewared->gameObject().activeSelf());
    EXPECT_TRUE(result->objRvDoubleOffer->activeSelf());
    EXPECT_EQ(result->txtWinMoney->text, "100");
    EXPECT_EQ(result->txtMoney->text, "300");

    ASSERT_TRUE(Until([&] { return result->IsNextButtonEnabled(); }));
    const int before = Coins::Balance();
    Tap(result->nextButton->gameObject());
    EXPECT_TRUE(result->IsInNextLevelAnimation());
    EXPECT_EQ(result->CoinsInFlight(), 5);
    // A second tap while the coins fly changes nothing.
    Tap(result->nextButton->gameObject());

    ASSERT_TRUE(Until([&] { return view->GetState() == State::RUN && view->GetLevelName() == kWin2; }));
    EXPECT_EQ(Coins::Balance(), before + 100);
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(ui->Stack(UILayer::FOREGROUND).size(), 1u);
    EXPECT_EQ(LoadedLevelScenes(kWin), 0) << "the old level is unloaded";
    EXPECT_EQ(LoadedLevelScenes(kWin2), 1);
    EXPECT_EQ(Events("level_attempts_2"), 1);
    EXPECT_EQ(view->levelTitle->text, "LEVEL 2");
    EXPECT_EQ(app->GetCurrentGame()->GetRunState(), BaseGame::BaseGame::RunState::RUNNING);
}

TEST_F(GameLoop, LossReloadsTheSameLevelAsARefresh) {
    Start({kLose, kWin});
    ASSERT_TRUE(Until([&] { return view->GetState() == State::SHOW_ICON; }));
    EXPECT_EQ(view->GetGameResult(), GameView::GameResult::LOSE);
    const BaseGame::BaseGame* first = app->GetCurrentGame();
    ASSERT_TRUE(Until([&] { return view->GetState() == State::RUN && app->GetCurrentGame() != first; }));
    EXPECT_EQ(view->GetLevelName(), kLose);
    EXPECT_EQ(LoadedLevelScenes(kLose), 1);
    EXPECT_EQ(Events("level_attempts_1"), 2) << "every attempt is reported";
    EXPECT_EQ(Events("completed_level_1"), 0);
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(app->GetLevelNumber(), 1);
}

TEST_F(GameLoop, LastConfiguredLevelComesBackTomorrowWithoutANextButton) {
    Start({kWin});
    ASSERT_TRUE(Until([&] { return Result() && ui->IsReady(); }));
    EXPECT_EQ(view->GetEndContentID(), GameView::END_TEXT_LAST_LEVEL);
    EXPECT_FALSE(Result()->nextButton->gameObject().activeSelf());
    EXPECT_EQ(Result()->endContent->text, GameView::END_TEXT_LAST_LEVEL);
}

TEST_F(GameLoop, RestartPressedTwiceStartsOneReload) {
    Start({kWin});
    const BaseGame::BaseGame* first = app->GetCurrentGame();
    Tap(view->ResetButton->gameObject());
    EXPECT_TRUE(view->IsLoadingLevel());
    Tap(view->ResetButton->gameObject());
    ASSERT_TRUE(Until([&] { return view->GetState() == State::RUN && app->GetCurrentGame() != first; }));
    // A few more frames: no second reload follows.
    for (int i = 0; i < 30; ++i)
        world.Step();
    EXPECT_FALSE(view->IsLoadingLevel());
    EXPECT_EQ(Events("level_attempts_1"), 2);
    EXPECT_EQ(LoadedLevelScenes(kWin), 1);
}

TEST_F(GameLoop, KeysRestartCloseThePopUpAndAskBeforeQuitting) {
    Start({kWin});
    // R restarts like the button.
    const BaseGame::BaseGame* first = app->GetCurrentGame();
    Press(engine::Key::R);
    EXPECT_TRUE(view->IsLoadingLevel());
    ASSERT_TRUE(Until([&] { return view->GetState() == State::RUN && app->GetCurrentGame() != first; }));

    // Escape closes the top pop-up...
    ui->PushView("UI/Views/RateView", UILayer::OVERLAY);
    ASSERT_TRUE(Until([&] { return ui->IsReady(); }));
    Press(engine::Key::Escape);
    ASSERT_TRUE(Until([&] { return ui->IsReady(); }));
    EXPECT_TRUE(ui->IsLayerEmpty(UILayer::OVERLAY));
    EXPECT_EQ(ui->Stack(UILayer::FOREGROUND).size(), 1u) << "never the game view itself";

    // ...and with none left asks before quitting; Escape again keeps playing.
    Press(engine::Key::Escape);
    ASSERT_TRUE(Until([&] { return ui->IsReady(); }));
    ASSERT_EQ(ui->Stack(UILayer::OVERLAY).size(), 1u);
    EXPECT_NE(dynamic_cast<QuitView*>(ui->Stack(UILayer::OVERLAY).back().Get()), nullptr);
    Press(engine::Key::Escape);
    ASSERT_TRUE(Until([&] { return ui->IsReady(); }));
    EXPECT_TRUE(ui->IsLayerEmpty(UILayer::OVERLAY));
    EXPECT_FALSE(world.quitRequested());

    // The quit button ends the run.
    Press(engine::Key::Escape);
    ASSERT_TRUE(Until([&] { return ui->IsReady() && !ui->IsLayerEmpty(UILayer::OVERLAY); }));
    auto* quit = dynamic_cast<QuitView*>(ui->Stack(UILayer::OVERLAY).back().Get());
    ASSERT_NE(quit, nullptr);
    Tap(*quit->gameObject().Find("Panel/QuitButton"));
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(GameLoop, EscapeLeavesTheResultViewToItsOwnFlow) {
    Start({kWin, kWin2});
    ASSERT_TRUE(Until([&] { return Result() && ui->IsReady(); }));
    Press(engine::Key::Escape);
    for (int i = 0; i < 5; ++i)
        world.Step();
    EXPECT_NE(Result(), nullptr);
    EXPECT_TRUE(ui->IsLayerEmpty(UILayer::OVERLAY)) << "no quit question over the result view";
}

}  // namespace
