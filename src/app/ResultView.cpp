/*
 * Runs the screen between a won level and the next one. Loading sets the reward and starts the
 * gift bar, activation subscribes to language changes and loaded videos, and deactivation or
 * destruction ends both subscriptions. Either choice, next or video, settles the multiplier and
 * leads into one coroutine that flies the coins, credits them, waits for overlays to close and
 * then allows the next level. The multiplier steers that whole path: the number of coins, their
 * start point, the waits, the sum and whether an interstitial may follow. Callbacks handed to
 * other services hold a Ref and test it, because the view can be gone when they run.
 */
#include "src/app/ResultView.h"

#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/ads/AdMediation.h"
#include "src/app/Coins.h"
#include "src/app/GameApplication.h"
#include "src/app/Localization.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"
#include "src/core/Logger.h"
#include "src/core/SoundSystem.h"
#include "src/meta/MoneyAnimation.h"
#include "src/services/CrossPromo.h"
#include "src/services/CrossPromoButton.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ResultView, "ResultView");
ENGINE_REGISTER_METHOD(ResultView, OnNextClicked);
ENGINE_REGISTER_METHOD(ResultView, OnDoubleMoney);
ENGINE_REGISTER_METHOD(ResultView, OnSettingPressed);
ENGINE_REGISTER_METHOD(ResultView, ShowVIPView);
ENGINE_REGISTER_METHOD(ResultView, CheckVIPStatus);

using Zandor::AdMediation;
using Zandor::Logger;

namespace {
// One fixed key serves to register and to unregister the callback for loaded videos, so both calls
// must use the same value.
constexpr const char* kRewardedId = "ResultView";

void Track(const char* name) {
    Zandor::TrackingManager::Instance()->SendEvent(name);
}
}  // namespace

// References left unset in the template are skipped, so callers need no test of their own.
void ResultView::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The interface is not an engine component type, so every component below the view is listed and
// cross-cast. The first match wins, and null means the view has no gift bar.
GiftProgressDisplay* ResultView::GiftDisplay() const {
    for (engine::Component* c : gameObject().GetComponentsInChildren<engine::Component>(true))
        if (auto* gift = dynamic_cast<GiftProgressDisplay*>(c)) return gift;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// View hooks
// ---------------------------------------------------------------------------------------------

void ResultView::OnLoaded() {
    UIView::OnLoaded();
    // Opens the choice again; the two reward handlers share this flag, so whichever runs first
    // shuts out the other.
    isClick = false;
    if (UIManager* ui = UIManager::Instance()) ui->TriggerConfetti();
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sound->Play(Zandor::SoundType::SFX, Zandor::ExSoundIDs::SFX_CHEER, false);
    // The labels show the offer at 3 * 100 = 300 coins and the plain win at 100. The multiplier
    // stays at 3 until the player takes the plain win or the video fails.
    multipleMoney = 3;
    winMoney = 100;
    if (txtMoney) txtMoney->SetText(std::to_string(multipleMoney * winMoney));
    if (txtWinMoney) txtWinMoney->SetText(std::to_string(winMoney));
    // Usable once the game view says the next level has loaded.
    if (nextButton) nextButton->SetEnabled(false);
    AdMediation* ads = AdMediation::Instance();
    if (ads && ads->IsInitialized()) {
        if (btnRewared) btnRewared->gameObject().SetActive(true);
        // The offer stays hidden while the gift bar fills; OnProgressBack shows it again. Without
        // a gift bar that happens at once, through the direct call below.
        SetShown(objRvDoubleOffer, false);
        engine::Ref<ResultView> self(this);
        if (GiftProgressDisplay* gift = GiftDisplay())
            gift->StartProgress([self](bool isGift) {
                if (self) self->OnProgressBack(isGift);
            });
        else
            OnProgressBack(false);
    } else {
        if (btnRewared) btnRewared->gameObject().SetActive(false);
        SetShown(objRvDoubleOffer, true);
    }
}

void ResultView::OnActivated() {
    UIView::OnActivated();
    UIManager* ui = UIManager::Instance();
    if (crossPromoButton)
        if (Zandor::CrossPromo* promo = Zandor::CrossPromo::Instance())
            promo->UpdateButton(*crossPromoButton, ui && ui->IsLayerEmpty(UILayer::OVERLAY));
    PickPhrase();
    if (auto* events = Zandor::EventListener::Instance()) {
        engine::Ref<ResultView> self(this);
        // The returned token is kept because it is the only handle for removing the listener;
        // OnDeactivated has to run before the next activation, or the old token would be
        // overwritten.
        languageListener_ = events->AddLanguageChangedEvents([self] {
            if (self) self->UpdateLanguageText();
        });
    }
    if (AdMediation* ads = AdMediation::Instance()) {
        engine::Ref<ResultView> self(this);
        // The stored id also marks that a registration exists: while it is empty, neither
        // OnDeactivated nor OnDestroy unregisters anything.
        rewardedCallbackId_ = kRewardedId;
        ads->RegisterRewardedLoadedCallback(rewardedCallbackId_, [self] {
            if (self) self->OnRewardedVideoReady();
        });
    }
    UpdateNextButton();
    // The callback registered above reports a video that loads from now on, so one that is already
    // loaded has to be asked for here.
    RefreshVideoButton();
}

void ResultView::OnDeactivated() {
    UIView::OnDeactivated();
    StopLanguageNotice();
    if (!rewardedCallbackId_.empty())
        if (AdMediation* ads = AdMediation::Instance())
            ads->UnRegisterRewardedLoadedCallback(rewardedCallbackId_);
    rewardedCallbackId_.clear();
}

void ResultView::OnDestroy() {
    // Destroyed without being popped (the whole interface going away): let nothing call back.
    StopLanguageNotice();
    if (!rewardedCallbackId_.empty())
        if (AdMediation* ads = AdMediation::Instance())
            ads->UnRegisterRewardedLoadedCallback(rewardedCallbackId_);
}

// Resetting the token to 0 makes a second call harmless, as when OnDestroy follows OnDeactivated.
void ResultView::StopLanguageNotice() {
    if (languageListener_ != 0)
        if (auto* events = Zandor::EventListener::Instance())
            events->RemoveLanguageChangedEvents(languageListener_);
    languageListener_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Texts and buttons
// ---------------------------------------------------------------------------------------------

void ResultView::PickPhrase() {
    // Both ends are included, so the number runs from 1 to 68. A draw of 17 gives the id
    // "ENDING_PHRASE_17", and a text missing from the table shows up as that id.
    phraseNumber_ = world().random().RangeInclusive(1, MAX_PHRASE);
    if (congrateContent)
        congrateContent->SetText(Localization::GetTextWithID(
            Localization::Format("ENDING_PHRASE_{0}", {std::to_string(phraseNumber_)})));
}

void ResultView::UpdateLanguageText() {
    PickPhrase();
    // The end text is only translated again once ShowEndText has supplied an id; before that the
    // label keeps what it has.
    if (!endContentID.empty() && endContent) endContent->SetText(Localization::GetTextWithID(endContentID));
}

void ResultView::ShowEndText(const std::string& contentID) {
    endContentID = contentID;
    if (endContent) endContent->SetText(Localization::GetTextWithID(contentID));
}

void ResultView::SetEndLevel(bool value) {
    isEndLevel = value;
    UpdateNextButton();
}

// Hides the button on the last level, except in debug mode. This is separate from the enabled
// state, which waits for the next level to load; the button works only when both allow it.
void ResultView::UpdateNextButton() {
    if (nextButton)
        nextButton->gameObject().SetActive(GameApplication::Instance()->IsDebugMode() || !isEndLevel);
}

// A missing ad service counts as no video ready: the button is locked and the loading picture
// takes the place of the video picture.
void ResultView::RefreshVideoButton() {
    const AdMediation* ads = AdMediation::Instance();
    const bool ready = ads && ads->IsRewardedVideoReady();
    if (btnRewared) btnRewared->interactable = ready;
    SetShown(objLoading, !ready);
    SetShown(objVideo, ready);
}

void ResultView::OnRewardedVideoReady() {
    if (btnRewared) btnRewared->interactable = true;
    SetShown(objLoading, false);
    SetShown(objVideo, true);
}

void ResultView::EnableNextButton() {
    if (nextButton) nextButton->SetEnabled(true);
    RefreshVideoButton();
}

int ResultView::CoinsInFlight() const {
    int n = 0;
    if (tfContainMoney)
        for (MoneyAnimation* fly : tfContainMoney->gameObject().GetComponentsInChildren<MoneyAnimation>())
            if (fly->isFlying) ++n;
    return n;
}

bool ResultView::IsNextButtonEnabled() const {
    return nextButton && nextButton->enabled() && nextButton->gameObject().activeInHierarchy();
}

// Brings back the offer hidden in OnLoaded, whether or not a gift is due; the gift view is pushed
// on top of it.
void ResultView::OnProgressBack(bool isGift) {
    SetShown(objRvDoubleOffer, true);
    if (isGift)
        if (UIManager* ui = UIManager::Instance()) ui->PushView(GIFT_VIEW, UILayer::FOREGROUND);
}

void ResultView::OnSettingPressed() {
    if (UIManager* ui = UIManager::Instance()) ui->PushView(SETTING_VIEW, UILayer::FOREGROUND);
}

void ResultView::ShowVIPView() {
    if (UIManager* ui = UIManager::Instance()) ui->PushView(VIP_VIEW, UILayer::FOREGROUND);
}

void ResultView::OnNextClicked() {
    if (isClick) return;
    isClick = true;
    SetShown(objRvDoubleOffer, false);
    // Must be set before the animation starts, since the coroutine reads the multiplier for the
    // coin count, the start point and the sum.
    multipleMoney = 1;
    AnimationMoneyNextLevel();
}

void ResultView::OnDoubleMoney() {
    if (isClick) return;
    isClick = true;
    SetShown(objRvDoubleOffer, false);
    AdMediation* ads = AdMediation::Instance();
    if (GameApplication::Instance()->IsDebugMode() || !ads) {
        // Without an ad service there is no video to watch: the single reward follows.
        OnEndRewardedVideo(GameApplication::Instance()->IsDebugMode());
    } else {
        engine::Ref<ResultView> self(this);
        // Copied now because the callback may run after the view is destroyed, when winMoney can
        // no longer be read. With 100 coins it then credits 300 for a watched video and 100
        // otherwise.
        const int coins = winMoney;
        ads->ShowRewardedVideo(
            [self, coins](bool success) {
                if (self) {
                    self->OnEndRewardedVideo(success);
                } else {
                    // The view is gone: credit what the video earned without the animation.
                    Track(success ? "RV_MULTIPLEMONEY_SUCCESS" : "RV_MULTIPLEMONEY_FAIL");
                    Coins::Credit((success ? 3 : 1) * coins);
                }
            },
            nullptr);
    }
    Track("RV_MULTIPLEMONEY_CLICK");
}

// A success keeps the multiplier of 3 from OnLoaded. A failure drops it to 1, so the player still
// gets the plain 100 coins and is treated from here on like one who pressed next.
void ResultView::OnEndRewardedVideo(bool success) {
    if (success) {
        Track("RV_MULTIPLEMONEY_SUCCESS");
    } else {
        multipleMoney = 1;
        Track("RV_MULTIPLEMONEY_FAIL");
    }
    try {
        AnimationMoneyNextLevel();
    } catch (const std::exception& e) {
        Logger::Important(e.what(), Logger::TAG);
        // If the animation cannot be started, the coins are credited directly and the next level
        // is released, so the player neither loses the reward nor gets stuck on this view.
        Coins::Credit(multipleMoney * winMoney);
        multipleMoney = winMoney = 0;
        shouldShowNextLevel = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Coins to the counter, then on to the next level
// ---------------------------------------------------------------------------------------------

void ResultView::AnimationMoneyNextLevel() {
    // Keeps a second coroutine from starting while one runs, which would credit the coins twice.
    if (inNextLevelAnimation) return;
    inNextLevelAnimation = true;
    SetShown(SettingBtn, false);
    SetShown(VIPBtn, false);
    StartRoutine(MoneyNextLevelRoutine());
}

engine::Routine ResultView::MoneyNextLevelRoutine() {
    const engine::Ref<engine::RectTransform>& startAnchor =
        multipleMoney == 1 ? tfStartPositionNormal : tfStartPosition;
    MoneyAnimation::Shower(world(), templateMoneyFly, tfContainMoney.Get(), startAnchor.Get(),
                           tfToPosition.Get(), multipleMoney < 2 ? 5 : 25);
    co_await engine::WaitSeconds(multipleMoney == 1 ? 0.5f : 1.0f);
    Coins::Credit(multipleMoney * winMoney);
    co_await engine::WaitSeconds(1.0f);

    GameApplication* app = GameApplication::Instance();
    UIManager* ui = UIManager::Instance();
    if (app->ShouldShowATT() && ui) {
        ui->PushView(ATT_POPUP, UILayer::OVERLAY);
        co_await ui->WaitForReady();
    }
    // A rating view opened by the win must be closed before the player goes on.
    while (ui && !(ui->IsLayerEmpty(UILayer::OVERLAY) && ui->IsReady()))
        co_await engine::NextFrame{};
    OnMoveToNextLevel();
    inNextLevelAnimation = false;
}

void ResultView::OnMoveToNextLevel() {
    GameApplication* app = GameApplication::Instance();
    AdMediation* ads = AdMediation::Instance();
    // An interstitial is shown only after a plain win, with an ad service present, and not at the
    // last level unless in debug mode. A tripled reward goes straight on, so nobody who watched
    // the video gets a second ad.
    if ((app->IsAtEndLevel() && !app->IsDebugMode()) || multipleMoney != 1 || !ads) {
        shouldShowNextLevel = true;
    } else {
        engine::Ref<ResultView> self(this);
        // The game view is held back until the ad service calls back; only then does the flag it
        // polls become true.
        ads->ShowInterstitial([self] {
            if (self) self->shouldShowNextLevel = true;
        });
    }
    // Cleared only after the test above, which still needs the multiplier that was paid out.
    multipleMoney = 0;
    winMoney = 0;
}

}  // namespace BoltfallGame
