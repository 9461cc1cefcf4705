/*
 * Runs the level loop as polled states plus coroutines. A level load starts held back in
 * DelayLoadLevel, and LevelSwitchRoutine later lets it activate, retires the old level, finds the
 * new controller and begins the run. OnUpdate then polls that controller for its end and drives
 * SetState, whose result icon leads either to a reload or to the next load behind the result view.
 * loadingLevelName and delayLevelLoadOperation are set together and cleared together, and a
 * non-empty name is the lock against a second load. Callbacks handed to ads, timers and views hold
 * a Ref to the view and test it before use, since they may run after it is gone.
 */
#include "src/app/GameView.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <exception>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "src/ads/AdMediation.h"
#include "src/app/Coins.h"
#include "src/app/DebugView.h"
#include "src/app/GameApplication.h"
#include "src/app/Localization.h"
#include "src/app/ResultView.h"
#include "src/app/UIManager.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/core/SoundSystem.h"
#include "src/core/Utils.h"
#include "src/game/framework/BaseGame/BaseGame.h"
#include "src/services/EventsDef.h"
#include "src/services/NewVersionChecker.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GameView, "GameView");
// These methods are registered so that they can be invoked by name, as ShowDailyReward does with
// OnSetupDay on another view. Renaming one here means renaming it wherever that name is used.
ENGINE_REGISTER_METHOD(GameView, RefreshLevel);
ENGINE_REGISTER_METHOD(GameView, NextLevel);
ENGINE_REGISTER_METHOD(GameView, OnViewShop);
ENGINE_REGISTER_METHOD(GameView, ShowDebugView);
ENGINE_REGISTER_METHOD(GameView, OnFinishPlayingResultIcon);
ENGINE_REGISTER_METHOD(GameView, OnAddCoins);

using Zandor::AdMediation;
using Zandor::Logger;
using Zandor::OfflineData;
using Zandor::Utils;

namespace {
constexpr const char* kRewardedId = "GameView";
constexpr float kLoadedProgress = 0.9f;
constexpr std::int64_t kRetentionWindowSeconds = 172800;  // two days

// Builds text ids from level names: "Boltfall_1" becomes "BOLTFALL_1", which gives the end text id
// "END_BOLTFALL_1".
std::string Upper(std::string s) {
    // The cast to unsigned char is required, because std::toupper is undefined for negative values
    // and plain char may be signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The wall clock as the desktop's local time: the stored retention date is a local date.
Zandor::DateTime LocalNow() {
    // The result is the UTC time point shifted by the zone's offset, so that its date and hour
    // read as local: at two hours east of UTC, 7200 s are added. It must only be compared with
    // other shifted times, never with Utils::Now().
    const Zandor::DateTime utc = Utils::Now();
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return utc + std::chrono::seconds(local.tm_gmtoff);
}

// Finds a loaded scene by its handle, so that a caller can check after a wait that the scene still
// exists without touching an old pointer. Handle 0 means no scene and gives null, as does a handle
// that is no longer listed.
engine::Scene* SceneByHandle(engine::World& world, int handle) {
    if (handle == 0) return nullptr;
    for (int i = 0; i < world.scenes().sceneCount(); ++i)
        if (engine::Scene* s = world.scenes().GetSceneAt(i); s && s->handle() == handle) return s;
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// View hooks
// ---------------------------------------------------------------------------------------------

void GameView::OnLoaded() {
    UIView::OnLoaded();
    world().clock().targetFrameRate = 60;
    if (resultIcon) {
        // This listener captures the bare this, unlike the Ref captures below, so OnUnloaded has
        // to remove it by the id kept here.
        resultIconListener_ = resultIcon->OnFinishPlaying.AddListener(
            [this](const engine::CallArg&) { OnFinishPlayingResultIcon(); });
        resultIcon->SetActive(false);
    }
    levelName.clear();
    loadingLevelName.clear();
    isReady = false;
    state = State::PREPARE;
    gameResult = GameResult::UNKNOWN;
    if (AdMediation* ads = AdMediation::Instance()) {
        engine::Ref<GameView> self(this);
        // A video may finish loading at any moment of a level. The callback only refreshes
        // availability, and OnUpdate decides when the button appears.
        ads->RegisterRewardedLoadedCallback(kRewardedId, [self] {
            if (self) self->SetSkipButton(true);
        });
    }
    if (debugButton) debugButton->SetActive(GameApplication::Instance()->IsDebugMode());
    SetSkipButton(false);
    engine::Ref<GameView> self(this);
    language_.Subscribe(
        [self] {
            if (self) self->UpdateLanguageText();
        },
        false, gameObject().Path());
}

void GameView::OnUnloaded() {
    UIView::OnUnloaded();
    language_.Unsubscribe();
    // Uses the same id as the registration in OnLoaded, which is what ties the two calls together.
    if (AdMediation* ads = AdMediation::Instance()) ads->UnRegisterRewardedLoadedCallback(kRewardedId);
    if (resultIcon) resultIcon->OnFinishPlaying.RemoveListener(resultIconListener_);
}

// ---------------------------------------------------------------------------------------------
// Loading and switching levels
// ---------------------------------------------------------------------------------------------

void GameView::Begin() {
    GameApplication* app = GameApplication::Instance();
    app->BeginLevel();
    LoadLevel(app->GetLevelName());
}

// Starts a load and its switch in one go, with no result view to wait for. The second
// IsLoadingLevel test tells whether DelayLoadLevel got an operation: if it failed, the name is
// still empty and there is nothing for the routine to switch to.
void GameView::LoadLevel(const std::string& name) {
    if (IsLoadingLevel()) return;
    DelayLoadLevel(name);
    if (IsLoadingLevel()) StartRoutine(LevelSwitchRoutine({}));
}

// Starts loading without switching, so that after a win the next level can load behind the result
// view. The caller must start LevelSwitchRoutine afterwards, or the load stays pending and blocks
// later ones.
void GameView::DelayLoadLevel(const std::string& name) {
    if (IsLoadingLevel()) return;
    const std::string scene = GameApplication::Instance()->HasScene(name) ? name : FALLBACK_LEVEL;
    if (scene != name)
        Logger::Error("No scene for the level '" + name + "'; playing " + FALLBACK_LEVEL + " instead",
                      Logger::TAG);
    delayLevelLoadOperation = world().scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    if (!delayLevelLoadOperation) {
        Logger::Error("The level scene '" + scene + "' cannot be loaded", Logger::TAG);
        return;
    }
    // Holds the loaded scene back from activation until LevelSwitchRoutine allows it, so the old
    // level stays in place meanwhile.
    delayLevelLoadOperation->allowSceneActivation = false;
    // Set only once an operation exists, so a failed request leaves no lock behind. It holds the
    // scene really being loaded, which is FALLBACK_LEVEL when the asked level has none.
    loadingLevelName = scene;
}

// Carries a pending load through to a running level. With a result view it also waits for the
// player to move on; an empty Ref means switch as soon as the scene is ready. The order is fixed:
// load, activate, end the old game, unload its scene, release the load lock, then begin the new
// game.
engine::Routine GameView::LevelSwitchRoutine(engine::Ref<ResultView> resultView) {
    // A copy of the shared pointer keeps the operation alive after the member is reset further
    // down, where its result is still read.
    const std::shared_ptr<engine::SceneOperation> op = delayLevelLoadOperation;
    // Remembered at the start because the Ref can turn empty while the routine waits. If the view
    // disappears, the loop below ends and the switch goes on without it.
    const bool withResult = static_cast<bool>(resultView);
    // Activation is still held back, so the wait ends at 0.9 progress rather than at completion.
    // IsDone also ends it for an operation that finishes without reaching that value.
    while (!op->IsDone() && op->Progress() < kLoadedProgress)
        co_await engine::NextFrame{};

    if (withResult) {
        if (resultView) resultView->EnableNextButton();
        while (resultView && !resultView->ShouldShowNextLevel())
            co_await engine::NextFrame{};
    }

    // From activation until the old scene is unloaded both levels exist at once. Automatic physics
    // stepping stays off for that time, so their bodies do not simulate together.
    engine::Physics2D::SetAutoSimulation(false);
    op->allowSceneActivation = true;
    while (!op->IsDone())
        co_await engine::NextFrame{};
    // Must be computed before levelName is overwritten below. It is true for a restart or a retry
    // after a loss, and false on the first load, when levelName is still empty.
    const bool isRefresh = levelName == loadingLevelName;

    UIManager* ui = UIManager::Instance();
    if (withResult && resultView && ui) {
        // The result view stays up until the new scene has been activated, and the UI is given
        // time to settle before the old level is torn down.
        ui->PopView(*resultView);
        co_await ui->WaitForReady();
    }

    GameApplication* app = GameApplication::Instance();
    // The controller is told of its end while its scene is still loaded, and the application drops
    // it before the unload begins.
    if (BaseGame::BaseGame* game = app->GetCurrentGame()) {
        game->EndGame(isRefresh);
        app->SetCurrentGame(nullptr);
    }
    // The old level goes whether or not it had a controller: a scene without one would stay
    // loaded under every later level.
    if (engine::Scene* old = SceneByHandle(world(), levelScene_ ? levelScene_->handle() : 0))
        co_await UnloadSceneRoutine(old);
    levelScene_ = nullptr;

    FillBar(0);
    engine::Physics2D::SetAutoSimulation(true);
    // From here IsLoadingLevel is false and new loads are accepted. This comes before the failure
    // check, so a level that failed to load does not leave the view locked.
    levelName = loadingLevelName;
    loadingLevelName.clear();
    delayLevelLoadOperation.reset();
    // The old level is already gone by now. Leaving here keeps levelScene_ null, so the next
    // switch has no scene to unload.
    if (op->failed() || !op->scene()) {
        Logger::Error("The level scene '" + levelName + "' failed to load", Logger::TAG);
        co_return;
    }
    levelScene_ = op->scene();
    BaseGame::BaseGame* found = nullptr;
    // Takes the first controller found in root order; inactive or later ones are not compared.
    for (engine::GameObject* root : levelScene_->GetRootGameObjects())
        if ((found = root->GetComponentInChildren<BaseGame::BaseGame>()) != nullptr) break;
    app->SetCurrentGame(found);
    // Held as a Ref because the waits below span frames. If the controller is destroyed meanwhile,
    // the Ref turns empty and the level is handled as one without a controller.
    engine::Ref<BaseGame::BaseGame> game(found);

    // SetReady raises this flag and only OnLoaded clears it, so the wait matters for the first
    // level; later ones pass straight through.
    while (!isReady)
        co_await engine::NextFrame{};
    // The controller registers its level items on its first frame; the run begins after it.
    while (game && !game->WasStarted())
        co_await engine::NextFrame{};

    if (game) {
        game->SetGameView(engine::Ref<engine::Component>(this));
        game->BeginGame(isRefresh);
        engine::Ref<GameView> self(this);
        game->SetDialogAction([self](const std::string& text) {
            if (self) self->TriggerDialog(text);
        });
        // After a loss this is also what hides the result icon, since SetState deactivates it on
        // leaving SHOW_ICON.
        SetState(State::RUN);
        TriggerDialog();
        // A store update is looked for only when the level changes, so that restarting a level
        // does not bring the update view up again.
        if (!isRefresh) CheckNewVersion();
    } else {
        Logger::Error("The level scene '" + levelName + "' has no level controller; it is shown without play",
                      Logger::TAG);
    }

    // Restarts the skip delay for this level and reads afresh whether a rewarded video is ready.
    SetSkipButton(false);
    // Lets the first press in this level hide the shop button again.
    isClick = false;
    AdMediation* ads = AdMediation::Instance();
    SetShopButton(ads && ads->IsInitialized());
    if (objWarning) objWarning->SetActive(Coins::Balance() >= WARNING_COINS);
    CheckDailyReward();
    // Sent for every level that loads, restarts included, so the count is of attempts and not of
    // distinct levels.
    SendLevelEvent(Zandor::EventsDef::LEVEL_ATTEMPTS, levelName);
    UpdateLevelInfo();
    app->ShowBanner();
}

engine::Routine GameView::UnloadSceneRoutine(engine::Scene* scene) {
    // Deactivated a frame before the unload, so nothing of the old level runs in the frame it goes.
    for (engine::GameObject* root : scene->GetRootGameObjects())
        root->SetActive(false);
    // The handle is read before the wait because the pointer may be stale a frame later. If the
    // scene has been unloaded in the meantime, the lookup gives null and the routine ends.
    const int handle = scene->handle();
    co_await engine::NextFrame{};
    engine::Scene* still = SceneByHandle(world(), handle);
    if (!still) co_return;
    auto unload = world().scenes().UnloadSceneAsync(still);
    if (unload) co_await engine::Await(unload);
    // Comes after the awaited unload, when the old level no longer holds on to its assets.
    world().ReleaseUnusedAssets();
}

// ---------------------------------------------------------------------------------------------
// Every frame and the states
// ---------------------------------------------------------------------------------------------

void GameView::OnUpdate() {
    // Nothing below runs during the view's own animation: the skip delay stands still and an end
    // of the level is noticed only afterwards.
    if (IsInAnimation()) return;
    if (objShopButton && objShopButton->activeSelf() && !isClick) {
        auto* input = world().GetSystem<engine::InputSystem>();
        if (input && input->AnyPressedThisFrame()) {
            // Keeps later presses from starting further timers. The button stays active for 0.2 s
            // after the press, so a press on the button itself still finds it there.
            isClick = true;
            engine::Ref<engine::GameObject> shop = objShopButton;
            StartRoutine(Utils::DelayRun(0.2f, [shop] {
                if (shop) shop->SetActive(false);
            }));
        }
    }
    // The skip button needs both the delay and a ready video, in either order. With the default 3
    // s, a video ready at 1 s shows the button just after 3 s, and one ready at 10 s shows it at
    // once. isShowSkip lets the trigger fire once per showing.
    if (!isTimeReadyShowSkip) {
        currentTimeShowSkip += engine::Time::deltaTime();
        if (currentTimeShowSkip > TIMESHOWSKIP) isTimeReadyShowSkip = true;
    }
    if (isSkipCanShow && isTimeReadyShowSkip && !isShowSkip) {
        if (_skipAnimator) _skipAnimator->SetTrigger("show");
        isShowSkip = true;
    }
    if (state != State::RUN) return;
    BaseGame::BaseGame* game = GameApplication::Instance()->GetCurrentGame();
    if (!game) {
        gameResult = GameResult::LOSE;
    } else {
        if (!game->HasEnd()) return;
        HideDialog();
        gameResult = game->HasWon() ? GameResult::WIN : GameResult::LOSE;
        if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
            sound->PlaySFX(gameResult == GameResult::WIN ? Zandor::ExSoundIDs::SFX_LEVEL_COMPLETED
                                                         : Zandor::ExSoundIDs::SFX_LEVEL_FAILED);
    }
    SetState(State::SHOW_ICON);
}

void GameView::SetState(State newState) {
    if (newState == state) return;
    if (state == State::SHOW_ICON && resultIcon) resultIcon->SetActive(false);
    // Assigned before the switch because the cases can call back into the state machine: without a
    // result icon, OnFinishPlayingResultIcon runs right here and tests for SHOW_ICON, and a win
    // then enters RESULT from within this call.
    state = newState;
    switch (newState) {
        case State::SHOW_ICON:
            if (resultIcon) {
                resultIcon->SetActive(true);
                resultIcon->PlayAnimation(gameResult == GameResult::WIN);
            } else {
                OnFinishPlayingResultIcon();  // nothing to wait for
            }
            break;
        case State::RESULT: {
            GameApplication* app = GameApplication::Instance();
            // The name, the event and the end text all describe the level just won, so they are
            // taken before app->NextLevel() moves the application on. After that call GetLevelName
            // gives the level to load.
            const std::string name = app->GetLevelName();
            Logger::Important("Completed Level " + name, Logger::TAG);
            SendLevelEvent(Zandor::EventsDef::COMPLETED_LEVEL, name);
            endContentID = app->IsAtEndLevel() ? END_TEXT_LAST_LEVEL : "END_" + Upper(name);
            app->NextLevel();
            DelayLoadLevel(app->GetLevelName());
            engine::Ref<GameView> self(this);
            if (UIManager* ui = UIManager::Instance())
                ui->PushView(RESULT_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
                    if (self) self->OnResultViewLoaded(view);
                });
            break;
        }
        default:
            break;
    }
}

// Called by the icon's listener, by name, or directly from SetState. The state test makes a
// repeated call after a win do nothing; after a loss the pending load blocks a second reload.
void GameView::OnFinishPlayingResultIcon() {
    if (state != State::SHOW_ICON) return;
    if (gameResult == GameResult::WIN) {
        SetState(State::RESULT);
    } else {
        HideDialog();
        LoadLevel(GameApplication::Instance()->GetLevelName());
    }
}

void GameView::OnResultViewLoaded(UIView* view) {
    auto* result = dynamic_cast<ResultView*>(view);
    if (!result) {
        Logger::Error(std::string("The view at ") + RESULT_VIEW + " is no result view", Logger::TAG);
        return;
    }
    // DelayLoadLevel already ran on entering RESULT. If it could not start a load there is nothing
    // to switch to, and the result view is shown without its next button being enabled from here.
    if (IsLoadingLevel()) StartRoutine(LevelSwitchRoutine(engine::Ref<ResultView>(result)));
    result->ShowEndText(endContentID);
    result->SetEndLevel(endContentID == END_TEXT_LAST_LEVEL);
}

// ---------------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------------

void GameView::RefreshLevel() {
    if (IsLoadingLevel() || state == State::SHOW_ICON || restartPending_) return;
    HideDialog();
    // Held until the load starts: a second press while the interstitial is up must not queue a
    // second reload behind the first.
    restartPending_ = true;
    engine::Ref<GameView> self(this);
    auto reload = [self] {
        if (!self) return;
        self->restartPending_ = false;
        // The level name is read when the interstitial closes, not when restart was pressed.
        self->LoadLevel(GameApplication::Instance()->GetLevelName());
    };
    if (AdMediation* ads = AdMediation::Instance())
        ads->ShowInterstitial(reload);
    else
        reload();
}

// Skips the current level. Debug mode advances and loads directly; otherwise a rewarded video is
// shown and the skip depends on its outcome.
void GameView::NextLevel() {
    if (IsLoadingLevel() || state == State::SHOW_ICON) return;
    HideDialog();
    if (!isSkipCanShow) return;
    SetSkipButton(false);
    GameApplication* app = GameApplication::Instance();
    if (app->IsDebugMode()) {
        app->NextLevel();
        LoadLevel(app->GetLevelName());
        return;
    }
    AdMediation* ads = AdMediation::Instance();
    if (!ads) return;
    engine::Ref<GameView> self(this);
    ads->ShowRewardedVideo(
        [self](bool success) {
            if (self) self->OnEndRewardedVideo(success);
        },
        nullptr);
}

void GameView::OnEndRewardedVideo(bool success) {
    if (!success) return;
    // The next level is not loaded from here. The win is given to the controller, and OnUpdate
    // picks up the end it reports, so a skipped level goes through the same icon and result steps
    // as one that was played.
    if (BaseGame::BaseGame* game = GameApplication::Instance()->GetCurrentGame()) game->SetWin();
}

// Passing true does not show the button; it only refreshes isSkipCanShow. Passing false hides it
// and restarts the delay, yet also refreshes availability, so the button returns after the delay
// if a video is ready.
void GameView::SetSkipButton(bool isActive) {
    if (!isActive) {
        if (_skipAnimator) _skipAnimator->SetTrigger("hide");
        currentTimeShowSkip = 0;
        isTimeReadyShowSkip = false;
        isShowSkip = false;
    }
    isSkipCanShow = HasRewardedVideo();
}

bool GameView::HasRewardedVideo() const {
    AdMediation* ads = AdMediation::Instance();
    return ads && ads->IsRewardedVideoReady();
}

void GameView::SetShopButton(bool shown) {
    if (objShopButton) objShopButton->SetActive(shown);
}

void GameView::OnViewShop() {
    if (AdMediation* ads = AdMediation::Instance()) ads->HideBanner();
    if (UIManager* ui = UIManager::Instance()) ui->PushView(SHOP_VIEW, UILayer::FOREGROUND);
}

void GameView::ShowDebugView() {
    engine::Ref<GameView> self(this);
    if (UIManager* ui = UIManager::Instance())
        ui->PushView(DEBUG_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
            if (auto* debug = dynamic_cast<DebugView*>(view)) debug->Init(self.Get());
        });
}

void GameView::ShowDebugButton() {
    if (debugButton) debugButton->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Dialog, title, HUD
// ---------------------------------------------------------------------------------------------

void GameView::TriggerDialog() {
    const std::string name = Upper(GameApplication::Instance()->GetLevelName());
    Logger::Important("Start Level " + name, Logger::TAG);
    // The intro text id is the part before the first underscore: "BOLTFALL_1" gives "BOLTFALL". A
    // name without an underscore is used whole.
    const std::string id = name.substr(0, name.find('_'));
    if (dialogContent) TriggerDialog(Localization::GetTextWithID(id));
    // Has to follow the call above, which clears the id. A kept id marks the text as translatable,
    // so UpdateLanguageText can look it up again.
    dialogTextId_ = id;
}

void GameView::TriggerDialog(const std::string& text) {
    dialogTextId_.clear();
    if (dialogContent) dialogContent->SetText(text);
    if (dialogAnimator) dialogAnimator->SetTrigger("show");
    // Without this, the timer of the previous dialog would hide the new one before its own time is
    // up.
    if (closeDialogRoutine) StopRoutine(closeDialogRoutine);
    engine::Ref<GameView> self(this);
    closeDialogRoutine = StartRoutine(Utils::DelayRun(dialogTimer, [self] {
        if (!self) return;
        // The routine is ending by itself: forget it rather than stop it from inside.
        self->closeDialogRoutine = {};
        if (self->dialogAnimator) self->dialogAnimator->SetTrigger("hide");
    }));
}

void GameView::HideDialog() {
    // The handle doubles as the sign that a dialog is showing, so the hide trigger is not sent
    // when there is none.
    if (!closeDialogRoutine) return;
    if (dialogAnimator) dialogAnimator->SetTrigger("hide");
    StopRoutine(closeDialogRoutine);
    closeDialogRoutine = {};
}

void GameView::UpdateLanguageText() {
    // An empty title is left empty, as EnableHUD(false) clears it to hide it. A dialog text
    // supplied by the level has no id and stays in the language it came in.
    if (levelTitle && !levelTitle->text.empty()) UpdateLevelInfo();
    if (closeDialogRoutine && !dialogTextId_.empty() && dialogContent)
        dialogContent->SetText(Localization::GetTextWithID(dialogTextId_));
}

void GameView::UpdateLevelInfo() {
    const std::string number = std::to_string(GameApplication::Instance()->GetLevelNumber());
    std::string text = Localization::Format(Localization::GetTextWithID("UI_LEVEL"), {number});
    // Getting the id itself back means that no translation was found, so a built-in format is
    // used: level 7 reads "LEVEL 7".
    if (text == "UI_LEVEL") text = Localization::Format("LEVEL {0}", {number});
    if (levelTitle) levelTitle->SetText(text);
}

// Does not touch isHUDVisible; only ToggleVisibility does, and it also passes the new value on to
// the level's own HUD.
void GameView::EnableHUD(bool value) {
    if (value)
        UpdateLevelInfo();
    else if (levelTitle)
        levelTitle->SetText("");
    if (hudGroup) hudGroup->alpha = value ? 1.f : 0.f;
}

void GameView::ToggleVisibility() {
    isHUDVisible = !isHUDVisible;
    EnableHUD(isHUDVisible);
    if (BaseGame::BaseGame* game = GameApplication::Instance()->GetCurrentGame())
        game->ToggleInternalHUD(isHUDVisible);
}

void GameView::FillBar(float percentage) {
    if (progressBar) progressBar->fillAmount = std::min(percentage, 1.f);
}

// ---------------------------------------------------------------------------------------------
// Coins picked up in a level
// ---------------------------------------------------------------------------------------------

void GameView::OnAddCoins(int coins) {
    // Coins picked up while one is being credited join it instead of being dropped.
    pendingCoins_ += coins;
    if (isCointAnimation) return;
    isCointAnimation = true;
    if (objCoinInGame) objCoinInGame->SetActive(true);
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sound->PlayRandomSFX(Zandor::ExSoundIDs::SFX_COLLECT_ITEM_1, Zandor::ExSoundIDs::SFX_COLLECT_ITEM_4);
    StartRoutine(CoinRoutine());
}

engine::Routine GameView::CoinRoutine() {
    // With 5 coins at 0 s, 3 at 0.2 s and 2 at 1 s, 8 are credited at 0.5 s and the last 2 at 1.7
    // s. The second credit comes before isCointAnimation is cleared, so nothing picked up during
    // the animation is left waiting for another pickup.
    co_await engine::WaitSeconds(0.5f);
    Coins::Credit(pendingCoins_);
    pendingCoins_ = 0;
    co_await engine::WaitSeconds(1.2f);
    if (pendingCoins_ > 0) Coins::Credit(std::exchange(pendingCoins_, 0));
    if (objCoinInGame) objCoinInGame->SetActive(false);
    isCointAnimation = false;
}

// ---------------------------------------------------------------------------------------------
// Start-of-level offers and reports
// ---------------------------------------------------------------------------------------------

void GameView::CheckNewVersion() {
    Zandor::NewVersionChecker* checker = Zandor::NewVersionChecker::Instance();
    if (!checker) return;
    if (checker->IsChecking())
        StartRoutine(CheckNewVersionRoutine());
    else if (checker->HasNewVersionOnStore())
        PushUpdateView();
}

engine::Routine GameView::CheckNewVersionRoutine() {
    // The instance is fetched anew on every pass, because it may go away between frames.
    while (Zandor::NewVersionChecker::Instance() && Zandor::NewVersionChecker::Instance()->IsChecking())
        co_await engine::NextFrame{};
    if (auto* checker = Zandor::NewVersionChecker::Instance(); checker && checker->HasNewVersionOnStore())
        PushUpdateView();
}

void GameView::PushUpdateView() {
    if (auto* checker = Zandor::NewVersionChecker::Instance()) checker->ResetChecker();
    if (UIManager* ui = UIManager::Instance()) ui->PushView(UPDATE_VIEW, UILayer::FOREGROUND);
}

bool GameView::RetentionDue(const std::string* stored, Zandor::DateTime now) {
    if (!stored) return true;
    Zandor::DateTime date;
    if (!Utils::TryParseDateTimeExact(*stored, date)) return true;
    // Rounded down to whole seconds, so a date less than a second ahead counts as reached. The
    // upper bound makes a date too far ahead due as well, for example after the clock was set back
    // by several days.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(date - now).count();
    return !(seconds >= 1 && seconds <= kRetentionWindowSeconds);
}

Zandor::DateTime GameView::NextRetentionDay(Zandor::DateTime now) {
    // At 20:00 the next date is 16 hours ahead, and just after midnight nearly 36. Both lie within
    // the two-day window of RetentionDue, so a freshly stored date is not due until that noon
    // passes.
    const auto day = std::chrono::floor<std::chrono::days>(now);
    return std::chrono::time_point_cast<std::chrono::milliseconds>(day + std::chrono::days(1) +
                                                                   std::chrono::hours(12));
}

void GameView::CheckDailyReward() {
    const int currentDay = OfflineData::GetInt(CURRENTDAY, 1);
    GameApplication* app = GameApplication::Instance();
    // CURRENTDAY starts at 1 and grows with each offer, so after the seventh it is 8 and the
    // offers end.
    if (!HasRewardedVideo() || currentDay > 7 || app->GetLevelIndex() <= app->GiftLevel) return;
    const Zandor::DateTime now = LocalNow();
    // Stays true if reading the stored date throws, so a failed read is treated like a missing
    // date.
    bool due = true;
    try {
        const bool has = OfflineData::ContainsKey(RETENTION_DAY);
        const std::string stored = has ? OfflineData::GetString(RETENTION_DAY) : std::string();
        due = RetentionDue(has ? &stored : nullptr, now);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[RETENTION_DAY]");
    }
    if (!due) return;
    // Stored before the view is pushed, so the next level begun today finds the reward not due.
    OfflineData::SetString(RETENTION_DAY, Utils::ConvertDateTimeToString(NextRetentionDay(now)));
    ShowDailyReward(currentDay);
}

void GameView::ShowDailyReward(int currentDay) {
    OfflineData::SetInt(CURRENTDAY, currentDay + 1);
    if (UIManager* ui = UIManager::Instance())
        ui->PushView(DAILY_REWARD_VIEW, UILayer::FOREGROUND, [currentDay](UIView* view) {
            // The daily reward view learns its day through its registered OnSetupDay.
            if (view)
                engine::Registry::SendMessage(view->gameObject(), "OnSetupDay", engine::CallArg(currentDay));
        });
}

void GameView::SendLevelEvent(const char* eventName, const std::string& value) {
    // The level index becomes part of the event name: index 4 adds "_4". The index is read at the
    // time of the call, so a caller reporting a finished level must call this before moving on.
    const std::string name =
        std::string(eventName) + "_" + std::to_string(GameApplication::Instance()->GetLevelIndex());
    Zandor::TrackingManager::Instance()->SendEvent(name, value);
}

}  // namespace BoltfallGame
