#pragma once

#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/app/UIView.h"

namespace Zandor {
class CrossPromoButton;
}

namespace BoltfallGame {

// What the result view needs of the gift bar: fill it by one won level and say whether a gift is
// due. A component under the result view that implements it is the view's gift display.
class GiftProgressDisplay {
  public:
    virtual ~GiftProgressDisplay() = default;
    virtual void StartProgress(std::function<void(bool isGift)> done) = 0;
};

// Opened by the game view when a level is won: celebrates, offers to triple the win coins for a
// rewarded video, flies the coins to the counter, credits them, maybe shows an interstitial, and
// then lets the game view swap in the next level (which pops this view).
//
//   loaded (gift bar filling) -> activated (phrase, buttons) -> end text set by the game view
//   -> next level loaded (next button usable) -> a choice (next or video, accepted once)
//   -> coin animation -> credited -> overlays closed -> optional interstitial
//   -> shouldShowNextLevel -> popped by the game view.
class ResultView : public UIView {
  public:
    static constexpr int MAX_PHRASE = 68;
    static constexpr const char* GIFT_VIEW = "UI/Views/GiftView";
    static constexpr const char* SETTING_VIEW = "UI/Views/SettingView";
    static constexpr const char* VIP_VIEW = "UI/Views/VIPView";
    static constexpr const char* ATT_POPUP = "UI/Views/ATTPopup";

    engine::Ref<engine::TextLabel> endContent;
    engine::Ref<engine::TextLabel> congrateContent;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> btnRewared;
    engine::Ref<Zandor::CrossPromoButton> crossPromoButton;
    engine::Ref<engine::GameObject> VIPBtn;
    engine::Ref<engine::GameObject> SettingBtn;
    engine::Ref<engine::GameObject> objLoading;
    engine::Ref<engine::GameObject> objVideo;
    engine::Ref<engine::GameObject> objRvDoubleOffer;
    engine::Ref<engine::TextLabel> txtMoney;
    engine::Ref<engine::TextLabel> txtWinMoney;
    engine::TemplateRef templateMoneyFly;
    engine::Ref<engine::RectTransform> tfToPosition;
    engine::Ref<engine::RectTransform> tfStartPosition;
    engine::Ref<engine::RectTransform> tfStartPositionNormal;
    engine::Ref<engine::RectTransform> tfContainMoney;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("endContent", endContent);
        v("congrateContent", congrateContent);
        v("nextButton", nextButton);
        v("btnRewared", btnRewared);
        v("crossPromoButton", crossPromoButton);
        v("VIPBtn", VIPBtn);
        v("SettingBtn", SettingBtn);
        v("objLoading", objLoading);
        v("objVideo", objVideo);
        v("objRvDoubleOffer", objRvDoubleOffer);
        v("txtMoney", txtMoney);
        v("txtWinMoney", txtWinMoney);
        v("templateMoneyFly", templateMoneyFly);
        v("tfToPosition", tfToPosition);
        v("tfStartPosition", tfStartPosition);
        v("tfStartPositionNormal", tfStartPositionNormal);
        v("tfContainMoney", tfContainMoney);
    }

    // --- for the game view ---
    void EnableNextButton();
    bool ShouldShowNextLevel() const { return shouldShowNextLevel; }
    void ShowEndText(const std::string& contentID);
    void SetEndLevel(bool value);

    // --- bound to the template's buttons ---
    void OnNextClicked();
    void OnDoubleMoney();
    void OnSettingPressed();
    void ShowVIPView();
    void CheckVIPStatus() {}

    // --- state, for tests ---
    int GetMultipleMoney() const { return multipleMoney; }
    int GetWinMoney() const { return winMoney; }
    bool IsNextButtonEnabled() const;
    bool IsInNextLevelAnimation() const { return inNextLevelAnimation; }
    int CoinsInFlight() const { return coinsInFlight_; }

    void OnLoaded() override;
    bool ClosesOnEscape() const override { return false; }
    void OnActivated() override;
    void OnDeactivated() override;

  protected:
    void OnDestroy() override;

  private:
    void OnProgressBack(bool isGift);
    void OnRewardedVideoReady();
    void OnEndRewardedVideo(bool success);
    void UpdateNextButton();
    void RefreshVideoButton();
    void PickPhrase();
    void UpdateLanguageText();
    void AnimationMoneyNextLevel();
    engine::Routine MoneyNextLevelRoutine();
    engine::Routine FlyCoin(engine::Ref<engine::RectTransform> coin, engine::Vec2 from, engine::Vec2 to,
                            float delay);
    void OnMoveToNextLevel();
    GiftProgressDisplay* GiftDisplay() const;
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    bool shouldShowNextLevel = false;
    bool isClick = false;
    int multipleMoney = 1;
    int winMoney = 10;
    bool inNextLevelAnimation = false;
    bool isEndLevel = false;
    std::string endContentID;
    int phraseNumber_ = 1;
    int coinsInFlight_ = 0;
    std::string rewardedCallbackId_;
    int languageListener_ = 0;
};

}  // namespace BoltfallGame
