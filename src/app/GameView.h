#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "src/app/LanguageSubscription.h"
#include "src/app/ResultIcon.h"
#include "src/app/UIView.h"
#include "src/core/Utils.h"

namespace engine {
class Scene;
class SceneOperation;
}  // namespace engine
namespace BaseGame {
class BaseGame;
}

namespace BoltfallGame {

class ResultView;

// The view that stays on the foreground layer for the whole game and runs the level loop from
// the player's side: it loads each level scene additively in the background, swaps it in, hands
// the run to the level's controller, watches for the end, plays the win or lose icon, opens the
// result view after a win and reloads the same level after a loss.
//
//   PREPARE   --first level begun------------------------------------------> RUN
//   RUN       --controller reports an end (or is gone: a loss)--------------> SHOW_ICON
//   SHOW_ICON --icon finished, won: next level starts loading---------------> RESULT
//   SHOW_ICON --icon finished, lost: the same level is reloaded-------------> RUN
//   RESULT    --result view lets the player on, next level begun-----------> RUN
// A pending load (loadingLevelName not empty) blocks LoadLevel, DelayLoadLevel, restart and
// skip. The view itself is never popped.
class GameView : public UIView {
  public:
    enum class State : std::int32_t { PREPARE = 0, RUN = 1, SHOW_ICON = 2, RESULT = 3 };
    enum class GameResult : std::int32_t { UNKNOWN = 1, WIN = 2, LOSE = 3 };

    static constexpr const char* FALLBACK_LEVEL = "Boltfall_1";
    static constexpr const char* RESULT_VIEW = "UI/Views/ResultView";
    static constexpr const char* SHOP_VIEW = "UI/Views/ShopView";
    static constexpr const char* DAILY_REWARD_VIEW = "UI/Views/DailyRewardView";
    static constexpr const char* UPDATE_VIEW = "UI/Views/UpdateView";
    static constexpr const char* DEBUG_VIEW = "UI/Views/Debug";
    static constexpr const char* CURRENTDAY = "CURRENTDAY";
    static constexpr const char* RETENTION_DAY = "RETENTION_DAY";
    static constexpr const char* END_TEXT_LAST_LEVEL = "UI_COMEBACKTOMOROW";
    static constexpr int WARNING_COINS = 2000;

    // Widgets (set in the template).
    engine::Ref<engine::TextLabel> levelTitle;
    engine::Ref<ResultIcon> resultIcon;
    engine::Ref<engine::UiImage> progressBar;
    engine::Ref<engine::Animator> dialogAnimator;
    engine::Ref<engine::TextLabel> dialogContent;
    engine::Ref<engine::Button> ResetButton;
    engine::Ref<engine::GameObject> debugButton;
    engine::Ref<engine::CanvasGroup> hudGroup;
    engine::Ref<engine::GameObject> objShopButton;
    engine::Ref<engine::GameObject> objWarning;
    engine::Ref<engine::Animator> _skipAnimator;
    engine::Ref<engine::GameObject> objCoinInGame;

    float dialogTimer = 5.0f;
    float TIMESHOWSKIP = 3;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("levelTitle", levelTitle);
        v("resultIcon", resultIcon);
        v("progressBar", progressBar);
        v("dialogAnimator", dialogAnimator);
        v("dialogContent", dialogContent);
        v("ResetButton", ResetButton);
        v("debugButton", debugButton);
        v("hudGroup", hudGroup);
        v("objShopButton", objShopButton);
        v("objWarning", objWarning);
        v("_skipAnimator", _skipAnimator);
        v("objCoinInGame", objCoinInGame);
        v("dialogTimer", dialogTimer);
        v("TIMESHOWSKIP", TIMESHOWSKIP);
    }

    // --- called by the boot sequence and other views ---
    void Begin();
    void SetReady() { isReady = true; }
    bool IsLoadingLevel() const { return !loadingLevelName.empty(); }
    void EnableHUD(bool value);
    void ToggleVisibility();
    bool IsHUDVisible() const { return isHUDVisible; }
    void ShowDebugButton();
    void TriggerDialog(const std::string& text);
    void TriggerDialog();
    void HideDialog();
    void OnAddCoins(int coins);
    void FillBar(float percentage);

    // --- bound to the template's buttons and the result icon ---
    void RefreshLevel();
    void NextLevel();
    void OnViewShop();
    void ShowDebugView();
    void OnFinishPlayingResultIcon();

    // The daily reward's day gate: due unless the stored retention date (local time, "MM/dd/yyyy
    // HH:mm:ss") lies 1 s to two days ahead of now; a missing or unreadable date is due.
    static bool RetentionDue(const std::string* stored, Zandor::DateTime now);
    // Noon of the day after now: the next retention date.
    static Zandor::DateTime NextRetentionDay(Zandor::DateTime now);

    // --- state, for the debug view and tests ---
    State GetState() const { return state; }
    GameResult GetGameResult() const { return gameResult; }
    const std::string& GetLevelName() const { return levelName; }
    const std::string& GetLoadingLevelName() const { return loadingLevelName; }
    const std::string& GetEndContentID() const { return endContentID; }
    bool IsSkipShown() const { return isShowSkip; }

    void OnLoaded() override;
    bool ClosesOnEscape() const override { return false; }
    void OnUnloaded() override;

  protected:
    void OnUpdate() override;

  private:
    void LoadLevel(const std::string& name);
    void DelayLoadLevel(const std::string& name);
    engine::Routine LevelSwitchRoutine(engine::Ref<ResultView> resultView);
    engine::Routine UnloadSceneRoutine(engine::Scene* scene);
    engine::Routine CheckNewVersionRoutine();
    void SetState(State newState);
    void OnResultViewLoaded(UIView* view);
    void OnEndRewardedVideo(bool success);
    void SetSkipButton(bool isActive);
    void UpdateLevelInfo();
    void CheckNewVersion();
    void PushUpdateView();
    void CheckDailyReward();
    void ShowDailyReward(int currentDay);
    void SetShopButton(bool shown);
    bool HasRewardedVideo() const;
    void SendLevelEvent(const char* eventName, const std::string& value);
    engine::Routine CoinRoutine();

    State state = State::PREPARE;
    GameResult gameResult = GameResult::UNKNOWN;
    std::string levelName;
    std::string loadingLevelName;
    std::string endContentID;
    std::shared_ptr<engine::SceneOperation> delayLevelLoadOperation;
    // The level scene now shown; unloaded when the next one has been activated, whether or not
    // it had a level controller.
    engine::Scene* levelScene_ = nullptr;
    bool isReady = false;
    engine::RoutineHandle closeDialogRoutine;
    // The title and the level's intro dialog follow a change of language while they show.
    void UpdateLanguageText();
    LanguageSubscription language_;
    std::string dialogTextId_;  // text id of the intro dialog (empty: a text the level gave)
    bool isClick = false;
    bool isTimeReadyShowSkip = false;
    float currentTimeShowSkip = 0;
    bool isSkipCanShow = false;
    bool isShowSkip = false;
    bool isHUDVisible = true;
    bool isCointAnimation = false;
    engine::CallbackList::ListenerId resultIconListener_ = 0;
    bool restartPending_ = false;  // restart pressed, its interstitial not closed yet
    int pendingCoins_ = 0;         // picked up, not credited yet
};

}  // namespace BoltfallGame
