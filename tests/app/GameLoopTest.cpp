// The level loop through the engine with the real view templates: a level begun by the game
// view, won (result view, coins, the next level swapped in) or lost (the same level again), and
// the buttons and keys a player uses, pressed through the pointer and key input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/ads/AdMediation.h"
#include "src/app/Coins.h"
#include "src/app/ConsoleView.h"
#include "src/app/DailyRewaredView.h"
#include "src/app/DesktopShortcuts.h"
#include "src/app/GameApplication.h"
#include "src/app/GameStart.h"
#include "src/app/GameView.h"
#include "src/app/Localization.h"
#include "src/app/QuitView.h"
#include "src/app/RateView.h"
#include "src/app/ResultView.h"
#include "src/app/SplashScreen.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"
#include "src/core/OfflineData.h"
#include "src/game/framework/BaseGame/BaseGame.h"
#include "src/services/TrackingManager.h"
#include "tests/support/ShippedWorld.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WallClock.h"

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
        GameStart::UseLevels(levels);
        GameStart::PushGameView(*ui, [this](GameView* v) { view = v; });
        ASSERT_TRUE(Until([&] { return view && view->GetState() == State::RUN; }));
    }

    bool Until(const std::function<bool()>& done) { return engine::test::StepUntil(world, done); }

    // The stand-in ad network with every format filled at once and a one-second video.
    void StartAds() {
        sdk::HouseAdNetwork::Reset();
        sdk::HouseAdNetwork::Get().settings.videoLength = 1;
        sdk::HouseAdNetwork::Get().settings.closeDelay = 0.5f;
        world.GetOrAddSystem<sdk::AdNetworkDriver>();
        auto* ads = world.CreateObject("AdMediation")->AddComponent<Zandor::AdMediation>();
        Zandor::AdsFrequencyDef def;
        def.DelayLoadBanner = def.DelayLoadInt = def.DelayLoadRV = 0;
        ads->SetAdsFrequency(def);
        ads->Initialize();
        EXPECT_TRUE(Until([&] { return ads->IsInterstitialReady() && ads->IsRewardedVideoReady(); }));
    }
    void TearDown() override {
        sdk::AdNetworkDriver::ClearTickers();
        sdk::HouseAdNetwork::Reset();
    }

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

TEST_F(GameLoop, RatingViewOpenedByTheWinHoldsThePlayerUntilClosed) {
    app->RatingMinLevel = 1;
    Start({kWin, kWin2, kLose});
    ASSERT_TRUE(Until([&] { return Result() && ui->IsReady() && Result()->IsNextButtonEnabled(); }));
    ASSERT_EQ(ui->Stack(UILayer::OVERLAY).size(), 1u);
    auto* rate = dynamic_cast<RateView*>(ui->Stack(UILayer::OVERLAY).back().Get());
    ASSERT_NE(rate, nullptr);
    ResultView* result = Result();
    Tap(result->nextButton->gameObject());
    EXPECT_FALSE(result->IsInNextLevelAnimation()) << "the rating pop-up above takes the tap";
    Tap(*rate->gameObject().Find("Panel/RateButton"));
    EXPECT_EQ(Events("press_rating"), 1);
    // A choice made before the pop-up came up: the coins are credited, but three seconds on
    // the level still waits for the pop-up.
    result->OnNextClicked();
    const int before = Coins::Balance();
    for (int i = 0; i < 180; ++i)
        world.Step();
    EXPECT_EQ(view->GetState(), State::RESULT);
    EXPECT_FALSE(result->ShouldShowNextLevel());
    EXPECT_EQ(Coins::Balance(), before + 100);
    Tap(*rate->gameObject().Find("Panel/CloseButton"));
    ASSERT_TRUE(Until([&] { return view->GetState() == State::RUN && view->GetLevelName() == kWin2; }));
    EXPECT_TRUE(ui->IsLayerEmpty(UILayer::OVERLAY));
}

TEST_F(GameLoop, SplashFadesInWithItsShowAndOutWithItsHide) {
    SplashScreen* splash = nullptr;
    ui->PushView("UI/Views/Splash", UILayer::OVERLAY,
                 [&](UIView* v) { splash = dynamic_cast<SplashScreen*>(v); });
    // Just loaded: the logo is still clear; the show lasts the fading time.
    auto* loaded = ui->Stack(UILayer::OVERLAY).empty() ? nullptr : ui->Stack(UILayer::OVERLAY).back().Get();
    EXPECT_EQ(loaded, nullptr) << "on the stack only once shown";
    const double start = world.clock().time;
    ASSERT_TRUE(Until([&] { return splash != nullptr; }));
    EXPECT_NEAR(world.clock().time - start, splash->fadingTime, 0.1);
    EXPECT_NEAR(splash->logo->GetTint().a, 1.f, 0.01f);
    bool popped = false;
    const double hideStart = world.clock().time;
    ui->PopView(UILayer::OVERLAY, [&] { popped = true; });
    ASSERT_TRUE(Until([&] { return popped; }));
    EXPECT_GE(world.clock().time - hideStart, 1.0);
}

TEST_F(GameLoop, ControllerDestroyedMidRunCountsAsALossAndTheLevelComesBack) {
    Start({kWin, kWin2});
    BaseGame::BaseGame* first = app->GetCurrentGame();
    world.DestroyImmediate(&first->gameObject());
    ASSERT_TRUE(Until([&] { return view->GetState() == State::SHOW_ICON; }));
    EXPECT_EQ(view->GetGameResult(), GameView::GameResult::LOSE);
    ASSERT_TRUE(Until([&] { return view->GetState() == State::RUN && app->GetCurrentGame(); }));
    EXPECT_EQ(view->GetLevelName(), kWin);
    EXPECT_EQ(LoadedLevelScenes(kWin), 1);
}

TEST_F(GameLoop, SceneWithoutAControllerIsShownWithoutPlay) {
    const std::string still = "Scenes/Tests/RenderShowcase";
    app->scenesInBuild = {still};
    app->GenerateLevelList(std::vector<std::string>{still});
    GameStart::PushGameView(*ui, [this](GameView* v) { view = v; });
    ASSERT_TRUE(Until([&] { return view && view->GetLevelName() == still; }));
    for (int i = 0; i < 30; ++i)
        world.Step();
    EXPECT_EQ(view->GetState(), State::PREPARE);
    EXPECT_EQ(app->GetCurrentGame(), nullptr);
    EXPECT_EQ(LoadedLevelScenes(still), 1);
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

TEST_F(GameLoop, DebugConsoleOpensWithF12InDebugModeOnlyAndShowsColouredLines) {
    Start({kWin, kWin2});
    Press(engine::Key::F12);
    ASSERT_TRUE(Until([&] { return ui->IsReady(); }));
    EXPECT_TRUE(ui->IsLayerEmpty(UILayer::OVERLAY)) << "no console outside debug mode";

    app->EnableDebugMode();
    EXPECT_TRUE(view->debugButton->activeSelf()) << "debug mode shows the game view's debug button";
    Press(engine::Key::Backquote);
    ASSERT_TRUE(Until([&] { return ui->IsReady() && !ui->IsLayerEmpty(UILayer::OVERLAY); }));
    auto* console = dynamic_cast<ConsoleView*>(ui->Stack(UILayer::OVERLAY).back().Get());
    ASSERT_NE(console, nullptr);
    console->commandInput->SetText("whoami");
    console->EnterCommand();
    const auto& lines = console->Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()->text, kWin);
    EXPECT_EQ(lines.back()->color, engine::DebugConsole::TintOf(engine::DebugConsole::EntryType::Output));
    EXPECT_EQ(lines[lines.size() - 2]->text, "> whoami");
    EXPECT_EQ(console->commandInput->text, "") << "the line is cleared for the next command";
    console->commandInput->SetText("nosuch");
    console->EnterCommand();
    EXPECT_EQ(lines.back()->color, engine::DebugConsole::TintOf(engine::DebugConsole::EntryType::Error));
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

// With the ad service up: "next" credits 100 coins (5 flying) and an interstitial follows (the
// progression is not at its last level yet); the video credits 300 (25 flying) and none does.
struct ChoiceCase {
    const char* name;
    bool video;
    int coins, flying, interstitials;
};
// The level title (and the intro dialog while it shows) follow a change of language made while
// the level runs, as the labels of the views do.
TEST_F(GameLoop, LevelTitleAndIntroFollowALanguageChosenDuringTheLevel) {
    world.CreateObject("EventListener")->AddComponent<Zandor::EventListener>();
    engine::GameObject* texts = world.Instantiate("Templates/App/Localization");
    ASSERT_NE(texts, nullptr);
    auto* localization = texts->GetComponent<Localization>();
    ASSERT_NE(localization, nullptr);
    auto choose = [&](const std::string& code) {
        bool done = false;
        localization->LoadLanguage(code, false, [&] {
            done = true;
            Zandor::EventListener::Instance()->DispatchLanguageChanged();
        });
        ASSERT_TRUE(Until([&] { return done; }));
    };
    choose("EN");
    Start({"Boltfall_1"});
    const std::string english = view->levelTitle->text;
    const std::string englishIntro = view->dialogContent->text;
    ASSERT_FALSE(english.empty());
    choose("FR");
    const std::string french = Localization::Format(Localization::GetTextWithID("UI_LEVEL"), {"1"});
    EXPECT_NE(french, english);
    EXPECT_EQ(view->levelTitle->text, french);
    EXPECT_EQ(view->dialogContent->text, Localization::GetTextWithID("BOLTFALL"));
    EXPECT_NE(view->dialogContent->text, englishIntro);
    choose("EN");
    EXPECT_EQ(view->levelTitle->text, english);
}

class ResultChoice : public GameLoop, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ResultChoice, DecidesCoinsAndInterstitial) {
    const ChoiceCase& c = GetParam();
    StartAds();
    Start({kWin, kWin2, kLose});
    ASSERT_TRUE(Until([&] { return Result() && ui->IsReady() && Result()->IsNextButtonEnabled(); }));
    ResultView* result = Result();
    EXPECT_TRUE(result->btnRewared->gameObject().activeInHierarchy());
    EXPECT_TRUE(result->btnRewared->interactable);
    EXPECT_TRUE(result->objVideo->activeSelf());
    const int before = Coins::Balance();
    Tap(c.video ? result->btnRewared->gameObject() : result->nextButton->gameObject());
    ASSERT_TRUE(Until([&] { return result->IsInNextLevelAnimation(); }));
    EXPECT_EQ(result->CoinsInFlight(), c.flying);
    int interstitials = 0;
    bool showing = false;
    ASSERT_TRUE(Until([&] {
        const bool now = sdk::HouseAdNetwork::Get().interstitialShowing();
        if (now && !showing) ++interstitials;
        showing = now;
        return view->GetState() == State::RUN && view->GetLevelName() == kWin2;
    }));
    EXPECT_EQ(Coins::Balance(), before + c.coins);
    EXPECT_EQ(interstitials, c.interstitials);
    EXPECT_EQ(Events("RV_MULTIPLEMONEY_CLICK"), c.video ? 1 : 0);
    EXPECT_EQ(Events("RV_MULTIPLEMONEY_SUCCESS"), c.video ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, ResultChoice,
                         testing::Values(ChoiceCase{"next", false, 100, 5, 1},
                                         ChoiceCase{"video", true, 300, 25, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Local time is UTC while it lives, so the noon of the day gate is the noon the cases name.
class ScopedUtcZone {
  public:
    ScopedUtcZone() {
        if (const char* tz = std::getenv("TZ")) old_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~ScopedUtcZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedUtcZone(const ScopedUtcZone&) = delete;
    ScopedUtcZone& operator=(const ScopedUtcZone&) = delete;

  private:
    std::optional<std::string> old_;
};

Zandor::DateTime At(const char* when) {
    Zandor::DateTime t;
    EXPECT_TRUE(Zandor::Utils::TryParseDateTimeExact(when, t)) << when;
    return t;
}

// The daily reward played day after day through the game view's day gate: each row sets the
// wall clock, begins the level (the first row the game view's first level, the others through
// the restart button) and says which day of the table opens, if any, and what the player takes.
enum class Take { Nothing, Coins, Video };
struct DayCase {
    const char* why;
    const char* when;
    int day;  // the day of the table offered; 0: none
    Take take;
    int coins;                // credited by the choice
    const char* nextOfferAt;  // the stored retention date after this start
};

class DailyRewardDays : public GameLoop {
  protected:
    ScopedUtcZone utc;
    // A level that waits for its pins, so it runs until the restart.
    const std::string still = "Scenes/Levels/Boltfall_1";

    // Begins the level and, once the pop-ups have settled, returns the daily reward view the
    // start opened (nullptr when none did).
    DailyRewaredView* BeginLevel() {
        // The gate offers the reward only while a rewarded video is ready.
        EXPECT_TRUE(Until([] { return Zandor::AdMediation::Instance()->IsRewardedVideoReady(); }));
        if (!view) {
            Start({still});
        } else {
            // The new level's controller runs once the switch is through; the gate has been passed then.
            const BaseGame::BaseGame* before = app->GetCurrentGame();
            Tap(view->ResetButton->gameObject());
            EXPECT_TRUE(Until([&] {
                const BaseGame::BaseGame* game = app->GetCurrentGame();
                return game && game != before && game->GetRunState() == BaseGame::BaseGame::RunState::RUNNING;
            }));
        }
        EXPECT_TRUE(Until([&] { return ui->IsReady(); }));
        return ui->GetActiveView<DailyRewaredView>(UILayer::FOREGROUND);
    }
};

TEST_F(DailyRewardDays, SevenDaysAMissedDayAndTheClockSetBackAndForwards) {
    app->GiftLevel = 0;  // the first level stands for one beyond the gift level
    StartAds();
    const DayCase days[] = {
        {"first start", "06/15/2026 09:00:00", 1, Take::Coins, 100, "06/16/2026 12:00:00"},
        {"the same evening", "06/15/2026 18:00:00", 0, Take::Nothing, 0, "06/16/2026 12:00:00"},
        {"a second before the next noon", "06/16/2026 11:59:59", 0, Take::Nothing, 0, "06/16/2026 12:00:00"},
        {"at that noon", "06/16/2026 12:00:00", 2, Take::Video, 600, "06/17/2026 12:00:00"},
        {"two days missed: the next day of the table", "06/19/2026 10:00:00", 3, Take::Coins, 300,
         "06/20/2026 12:00:00"},
        {"clock set back before the last reward, within two days", "06/19/2026 08:00:00", 0, Take::Nothing, 0,
         "06/20/2026 12:00:00"},
        // A stored date more than two days ahead counts as a broken one: the next day opens.
        {"clock set back further", "06/10/2026 10:00:00", 4, Take::Coins, 400, "06/11/2026 12:00:00"},
        {"later that day", "06/10/2026 16:00:00", 0, Take::Nothing, 0, "06/11/2026 12:00:00"},
        {"clock forwards again", "06/19/2026 14:00:00", 5, Take::Coins, 500, "06/20/2026 12:00:00"},
        {"next noon", "06/20/2026 12:00:00", 6, Take::Coins, 600, "06/21/2026 12:00:00"},
        {"the last day", "06/21/2026 12:30:00", 7, Take::Video, 3000, "06/22/2026 12:00:00"},
        {"after the seventh", "06/22/2026 12:00:00", 0, Take::Nothing, 0, "06/22/2026 12:00:00"},
        {"weeks later", "07/30/2026 12:00:00", 0, Take::Nothing, 0, "06/22/2026 12:00:00"},
    };
    engine::test::ScopedWallClock clock(At(days[0].when));
    int expectedDay = 1;
    for (const DayCase& c : days) {
        SCOPED_TRACE(c.why);
        clock.Set(At(c.when));
        const int before = Coins::Balance();
        DailyRewaredView* daily = BeginLevel();
        ASSERT_EQ(daily != nullptr, c.day != 0);
        EXPECT_EQ(Zandor::OfflineData::GetString(GameView::RETENTION_DAY), c.nextOfferAt);
        if (daily) {
            EXPECT_EQ(c.day, expectedDay) << "the table's days come in order";
            EXPECT_EQ(daily->lbDay->text, "DAY " + std::to_string(c.day));
            ++expectedDay;
            Tap(c.take == Take::Video ? daily->btnRewared->gameObject()
                                      : *daily->gameObject().Find("Panel/Buttons/TakeButton"));
            daily->OnNormalMoney();  // a second choice while the coins fly pays nothing
            ASSERT_TRUE(Until([&] {
                return ui->GetActiveView<DailyRewaredView>(UILayer::FOREGROUND) == nullptr && ui->IsReady();
            }));
        }
        EXPECT_EQ(Coins::Balance(), before + c.coins);
        EXPECT_EQ(Zandor::OfflineData::GetInt(GameView::CURRENTDAY, 1), expectedDay);
        EXPECT_EQ(view->GetState(), State::RUN);
    }
    EXPECT_EQ(expectedDay, 8);
    // The item days were handed out and worn: pin 4 (day 3), block 3 (day 5), pin 6 (day 7).
    auto shop = world.assets().Load<ShopInfo>("Shop/ShopInfo");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentPin(), 6);
    EXPECT_EQ(shop->currentBlock(), 3);
    EXPECT_TRUE(shop->ShopPinList[4].isUnlock());
}

// Without a rewarded video to triple the coins, or up to the gift level, the gate stays shut and
// leaves the day keys alone.
TEST_F(DailyRewardDays, NoOfferWithoutAVideoOrUpToTheGiftLevel) {
    engine::test::ScopedWallClock clock(At("06/15/2026 09:00:00"));
    app->GiftLevel = 0;
    Start({still});  // no ad service yet
    ASSERT_TRUE(Until([&] { return ui->IsReady(); }));
    EXPECT_EQ(ui->GetActiveView<DailyRewaredView>(UILayer::FOREGROUND), nullptr);
    StartAds();
    app->GiftLevel = 1;
    EXPECT_EQ(BeginLevel(), nullptr) << "level 1 is not beyond gift level 1";
    EXPECT_FALSE(Zandor::OfflineData::ContainsKey(GameView::RETENTION_DAY));
    EXPECT_FALSE(Zandor::OfflineData::ContainsKey(GameView::CURRENTDAY));
}

TEST(DailyRewardGate, OfferedOncePerDayFromNoonOfTheNext) {
    Zandor::DateTime noon;
    ASSERT_TRUE(Zandor::Utils::TryParseDateTimeExact("06/15/2026 12:00:00", noon));
    using std::chrono::seconds;
    const std::string today = "06/15/2026 12:00:00", later = "06/18/2026 12:00:00", junk = "15.06.2026";
    struct Case {
        const char* name;
        const std::string* stored;
        Zandor::DateTime now;
        bool due;
    };
    const Case cases[] = {
        {"no date yet", nullptr, noon, true},
        {"an hour after the stored noon", &today, noon + seconds(3600), true},
        {"at the stored noon", &today, noon, true},
        {"one second before it", &today, noon - seconds(1), false},
        {"two days ahead", &today, noon - seconds(172800), false},
        {"more than two days ahead", &later, noon, true},
        {"unreadable", &junk, noon, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameView::RetentionDue(c.stored, c.now), c.due) << c.name;
    EXPECT_EQ(Zandor::Utils::ConvertDateTimeToString(GameView::NextRetentionDay(noon + seconds(3600))),
              "06/16/2026 12:00:00");
    EXPECT_EQ(Zandor::Utils::ConvertDateTimeToString(GameView::NextRetentionDay(noon - seconds(1))),
              "06/16/2026 12:00:00");
}

}  // namespace
