/*
 * Runs the two halves of the gift feature. The bar reads a stored percentage, saves the next one
 * at once, then animates from the old value and reports through a callback whether it reached 100.
 * The box works out its coins when loaded, and its two buttons share isClosed, so the first one
 * pressed decides the outcome. Accepting leads through the ad's result to the opening animation,
 * the credit and the close; declining closes straight away.
 */
#include "src/app/GiftView.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "src/ads/AdMediation.h"
#include "src/app/Coins.h"
#include "src/app/GameApplication.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/meta/MoneyAnimation.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GiftDisplay, "GiftDisplay");
ENGINE_REGISTER_COMPONENT(GiftView, "GiftView");
ENGINE_REGISTER_METHOD(GiftView, OnDoubleMoney);
ENGINE_REGISTER_METHOD(GiftView, OnNormalMoney);

namespace {
constexpr const char* kRewardedId = "GiftView";

void Track(const char* name) {
    if (auto* tracking = Zandor::TrackingManager::Instance()) tracking->SendEvent(name);
}
}  // namespace

// ---- the bar ----

void GiftDisplay::StartProgress(std::function<void(bool)> callBack) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    isStart = true;
    OnCompleteAnimation = std::move(callBack);
    currentPer = Zandor::OfflineData::GetInt(CURRENTPERCENT, 0);
    int gap = PERCENTGAP;
    if (GameApplication::Instance() && GameApplication::Instance()->IsDebugMode()) gap = PERCENTGAP = 100;
    gap = std::max(gap, 1);  // a zero gap would never reach a gift nor end the fill
    // Saved before the fill starts, so leaving the screen halfway does not lose the progress.
    Zandor::OfflineData::SetInt(CURRENTPERCENT, currentPer + gap < 100 ? currentPer + gap : 0);
    if (currentPer >= 100 || currentPer < 0) currentPer = 0;
    Show(currentPer);
    StartRoutine(Fill(gap));
}

// Takes gap steps of 1/gap seconds, so the fill lasts about one second whatever the gap.
engine::Routine GiftDisplay::Fill(int gap) {
    for (int i = 0; i < gap; ++i) {
        ++currentPer;
        Show(currentPer);
        co_await engine::WaitSeconds(1.f / static_cast<float>(gap));
    }
    isStart = false;
    // Tests the uncapped count, which may pass 100; Show caps just what is drawn.
    if (OnCompleteAnimation) OnCompleteAnimation(currentPer >= 100);
}

void GiftDisplay::Show(int percent) {
    const int p = std::min(percent, 100);
    if (tfMoving) tfMoving->anchoredPosition = {static_cast<float>(p) / 100.f * MaxMovingX, 0};
    if (percentText) percentText->SetText(std::to_string(p) + "%");
}

// ---- the box ----

void GiftView::OnLoaded() {
    UIView::OnLoaded();
    isClosed = false;
    auto* ads = Zandor::AdMediation::Instance();
    ShowVideoButton(ads && ads->IsRewardedVideoReady());
    multiple = Zandor::OfflineData::GetInt(TIMEOPENGIFT, 1);
    Track("GIFT_SHOWING");
    // A stored count of 3 gives 1000 + 300 = 1300 coins. The amount is fixed here, so the later
    // change of multiple does not alter it.
    CURRENTMONEY = 1000 + multiple * 100;
    if (lbMoney) lbMoney->SetText(std::to_string(CURRENTMONEY));
    if (ads) {
        // Set just when there is a mediation object to register with; OnClose and OnDestroy read a
        // non-empty id as "registered".
        rewardedId_ = kRewardedId;
        engine::Ref<GiftView> self(this);
        ads->RegisterRewardedLoadedCallback(rewardedId_, [self] {
            if (self) self->ShowVideoButton(true);
        });
    }
}

void GiftView::ShowVideoButton(bool ready) {
    if (btnRewared) btnRewared->interactable = ready;
    if (objLoading) objLoading->SetActive(!ready);
    if (objVideo) objVideo->SetActive(ready);
}

void GiftView::OnDoubleMoney() {
    if (isClosed) return;
    isClosed = true;
    // Picks the larger coin shower (25) in GiftAnimation.
    multiple = 3;
    Track("GIFT_ACCEPT");
    if (objButtons) objButtons->SetActive(false);
    ShowVideoButton(false);
    engine::Ref<GiftView> self(this);
    // Copied because the view may be gone when the ad ends; done then credits the coins itself,
    // without an animation.
    const int coins = CURRENTMONEY;
    auto done = [self, coins](bool success) {
        if (self) {
            self->OnEndRewardedVideo(success);
            return;
        }
        Track(success ? "RV_REWARED_GIFT_SUCCESS" : "RV_REWARED_GIFT_FAIL");
        Coins::Credit(coins);
    };
    auto* ads = Zandor::AdMediation::Instance();
    if (!ads) {
        done(false);
        return;
    }
    ads->ShowRewardedVideo(done, nullptr);
}

void GiftView::OnNormalMoney() {
    if (isClosed) return;
    isClosed = true;
    Track("GIFT_CANCEL");
    OnClose();
}

void GiftView::OnEndRewardedVideo(bool success) {
    Track(success ? "RV_REWARED_GIFT_SUCCESS" : "RV_REWARED_GIFT_FAIL");
    // Stops a second result from starting another animation, and with it a second credit, while
    // one is running.
    if (inNextLevelAnimation) return;
    inNextLevelAnimation = true;
    StartRoutine(GiftAnimation());
}

engine::Routine GiftView::GiftAnimation() {
    if (_boxAnimator) _boxAnimator->SetTrigger("open");
    co_await engine::WaitSeconds(1.0f);
    // A result of 0 means no coins are flying, so the second wait is skipped and the credit
    // follows at once.
    if (MoneyAnimation::Shower(world(), templateMoneyFly, tfContainMoney.Get(), tfStartPosition.Get(),
                               tfToPosition.Get(), multiple < 2 ? 10 : 25) == 0)
        Zandor::Logger::Important("the gift has no coin animation", "[Zandor]");
    else
        co_await engine::WaitSeconds(1.0f);
    // The gift is worth its coins whatever the multiplier.
    Coins::Credit(CURRENTMONEY);
    inNextLevelAnimation = false;
    OnClose();
}

void GiftView::OnClose() {
    UIView::OnClose();
    if (auto* ads = Zandor::AdMediation::Instance(); ads && !rewardedId_.empty())
        ads->UnRegisterRewardedLoadedCallback(rewardedId_);
}

// Covers a view destroyed without OnClose.
void GiftView::OnDestroy() {
    if (auto* ads = Zandor::AdMediation::Instance(); ads && !rewardedId_.empty())
        ads->UnRegisterRewardedLoadedCallback(rewardedId_);
}

}  // namespace BoltfallGame
