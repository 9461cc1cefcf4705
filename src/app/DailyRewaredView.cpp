/*
 * Shows one day's reward, hands it out once and closes itself. OnSetupDay turns the day into the
 * index and coin amount that the later steps read, so it has to run before a button is pressed.
 * Both buttons meet in Choose, which gives the item at once and then starts the coins directly or
 * by way of a rewarded video. StartCoins launches the flying coins, and CoinRoutine credits the
 * amount and closes the view; when the animation cannot start, the credit comes at once.
 */
#include "src/app/DailyRewaredView.h"

#include <exception>
#include <stdexcept>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "src/ads/AdMediation.h"
#include "src/app/Coins.h"
#include "src/core/Logger.h"
#include "src/meta/MoneyAnimation.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(DailyRewaredView, "DailyRewaredView");
ENGINE_REGISTER_METHOD(DailyRewaredView, OnSetupDay);
ENGINE_REGISTER_METHOD(DailyRewaredView, OnNormalMoney);
ENGINE_REGISTER_METHOD(DailyRewaredView, OnDoubleMoney);

namespace {
void Track(const char* name) {
    if (auto* tracking = Zandor::TrackingManager::Instance()) tracking->SendEvent(name);
}

// A look with its own icon shows it; one without shows the template's picture in its colour.
void ShowItem(engine::UiImage& image, const ShopData& item) {
    if (item.sprire) {
        image.sprite = item.sprire;
        image.color = engine::Color::White();
    } else {
        image.color = item.mainColor;
    }
}

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void DailyRewaredView::OnLoaded() {
    UIView::OnLoaded();
    auto* ads = Zandor::AdMediation::Instance();
    // Missing ad mediation counts as not ready, so the video button stays off and the loading
    // object shows.
    const bool ready = ads && ads->IsRewardedVideoReady();
    if (btnRewared) btnRewared->interactable = ready;
    SetShown(objLoading, !ready);
    SetShown(objVideo, ready);
    Track("DAILYREWARD_SHOWING");
}

void DailyRewaredView::OnSetupDay(int day) {
    // Days count from 1: with seven entries, day 7 reads index 6, while 0 or 8 closes the view
    // before the day or amount is changed.
    if (day < 1 || static_cast<std::size_t>(day) > litRewarded.size()) {
        OnClose();
        return;
    }
    if (lbDay) lbDay->SetText("DAY " + std::to_string(day));
    _currentDay = day - 1;
    const DailyRewardData& entry = litRewarded[static_cast<std::size_t>(_currentDay)];
    CURRENTMONEY = entry.coins;
    SetShown(objImgMoney, entry.isMoneyOnly);
    SetShown(objGift, !entry.isMoneyOnly);
    // An item id that is negative or past its list leaves the template's gift picture as it is; a
    // block has only its colour applied.
    if (imageGift && _shopInfo && entry.shopItemID >= 0) {
        const auto id = static_cast<std::size_t>(entry.shopItemID);
        switch (entry.type) {
            case ShopType::BLOCK:
                if (id < _shopInfo->ShopBlockList.size())
                    imageGift->color = _shopInfo->ShopBlockList[id].mainColor;
                break;
            case ShopType::PIN:
                if (id < _shopInfo->ShopPinList.size()) ShowItem(*imageGift, _shopInfo->ShopPinList[id]);
                break;
            case ShopType::CHARACTER:
                if (id < _shopInfo->ShopCharsList.size()) ShowItem(*imageGift, _shopInfo->ShopCharsList[id]);
                break;
        }
    }
    if (currentMoney) currentMoney->SetText(std::to_string(CURRENTMONEY));
    // A 100-coin day shows 100 on the line above and 300 here.
    if (currentMultipleMoney) currentMultipleMoney->SetText(std::to_string(CURRENTMONEY * 3));
}

void DailyRewaredView::OnNormalMoney() {
    if (chosen_) return;
    Choose();
}

void DailyRewaredView::OnDoubleMoney() {
    if (chosen_) return;
    // Choose compares with exactly 3 to ask for the video, and the label in OnSetupDay uses the
    // same factor, so the three must change together.
    multiple = 3;
    Choose();
}

void DailyRewaredView::Choose() {
    // One choice per view: a second tap while the coins fly must not pay twice.
    chosen_ = true;
    if (static_cast<std::size_t>(_currentDay) < litRewarded.size()) {
        const DailyRewardData& entry = litRewarded[static_cast<std::size_t>(_currentDay)];
        // The look is given before any video is asked for, so the video's outcome does not touch
        // it. The shop call comes before the event, so listeners run after it.
        if (!entry.isMoneyOnly && _shopInfo) {
            switch (entry.type) {
                case ShopType::CHARACTER:
                    _shopInfo->SellectChar(entry.shopItemID);
                    if (CharChangeEvent) CharChangeEvent->Raise(entry.shopItemID);
                    break;
                case ShopType::PIN:
                    _shopInfo->SellectPin(entry.shopItemID);
                    if (PinChangeEvent) PinChangeEvent->Raise(entry.shopItemID);
                    break;
                case ShopType::BLOCK:
                    _shopInfo->SellectBlock(entry.shopItemID);
                    if (BlockChangeEvent) BlockChangeEvent->Raise(entry.shopItemID);
                    break;
            }
        }
    }
    SetShown(objButtons, false);
    if (btnRewared) btnRewared->interactable = false;
    SetShown(objLoading, true);
    SetShown(objVideo, false);
    if (multiple != 3) {
        StartCoins();
        return;
    }
    auto* ads = Zandor::AdMediation::Instance();
    // The answer may come when the view is gone, so the callback holds a Ref it can test and its
    // own copy of the amount, 300 for a 100-coin day. With no view left to animate, it credits the
    // coins directly.
    engine::Ref<DailyRewaredView> self(this);
    const int coins = multiple * CURRENTMONEY;
    auto done = [self, coins](bool success) {
        if (self) {
            self->OnEndRewardedVideo(success);
            return;
        }
        Track(success ? "RV_REWARED_MOREMONEY_SUCCESS" : "RV_REWARED_MOREMONEY_FAIL");
        Coins::Credit(coins);
    };
    if (!ads) {
        done(false);
        return;
    }
    ads->ShowRewardedVideo(done, nullptr);
}

void DailyRewaredView::OnEndRewardedVideo(bool success) {
    Track(success ? "RV_REWARED_MOREMONEY_SUCCESS" : "RV_REWARED_MOREMONEY_FAIL");
    StartCoins();
}

void DailyRewaredView::StartCoins() {
    // A flight already under way will credit the coins itself, so a second start would pay twice.
    if (inNextLevelAnimation) return;
    try {
        // A plain claim passes 10 and a tripled one 25; this shapes the animation only, as the
        // credit is multiple * CURRENTMONEY.
        coinsInFlight_ =
            MoneyAnimation::Shower(world(), templateMoneyFly, tfContainMoney.Get(), tfStartPosition.Get(),
                                   tfToPosition.Get(), multiple < 2 ? 10 : 25);
        // An empty shower is turned into an exception so that it shares the catch below, where the
        // coins are credited without waiting for a flight.
        if (coinsInFlight_ == 0) throw std::runtime_error("the daily reward has no coin animation");
        inNextLevelAnimation = true;
        StartRoutine(CoinRoutine());
    } catch (const std::exception& e) {
        Zandor::Logger::Important(e.what(), "[Zandor]");
        Coins::Credit(multiple * CURRENTMONEY);
        OnClose();
    }
}

engine::Routine DailyRewaredView::CoinRoutine() {
    co_await engine::WaitSeconds(1.0f);
    // Credit and flag come before OnClose, so nothing is left to do should closing end this
    // routine.
    Coins::Credit(multiple * CURRENTMONEY);
    inNextLevelAnimation = false;
    OnClose();
}

}  // namespace BoltfallGame
