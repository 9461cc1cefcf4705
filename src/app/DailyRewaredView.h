#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/app/UIView.h"
#include "src/core/IntEvent.h"
#include "src/meta/ShopInfo.h"

namespace engine {
class TextLabel;
class UiImage;
}  // namespace engine

namespace BoltfallGame {

// One day of the daily reward table.
struct DailyRewardData {
    std::string name = "DAY 1";
    int coins = 100;
    int shopItemID = 1;
    bool isMoneyOnly = true;
    ShopType type = ShopType::PIN;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("coins", coins);
        v("shopItemID", shopItemID);
        v("isMoneyOnly", isMoneyOnly);
        v("type", type);
    }
};

// The daily reward of one of seven days: the day's coins (three times as many for a rewarded
// video) and, on item days, a look of the shop that is handed out and worn at once.
//
//   loaded -> day set up (closed at once when the table has no such day) -> one choice
//   -> item handed out -> optional video -> coins fly and are credited -> closed
class DailyRewaredView : public UIView {
  public:
    engine::Ref<engine::GameObject> objLoading;
    engine::Ref<engine::GameObject> objVideo;
    engine::Ref<engine::Button> btnRewared;
    std::shared_ptr<ShopInfo> _shopInfo;
    engine::Ref<engine::TextLabel> lbDay;
    engine::Ref<engine::TextLabel> currentMoney;
    engine::Ref<engine::TextLabel> currentMultipleMoney;
    engine::Ref<engine::GameObject> objButtons;
    std::shared_ptr<Zandor::IntEvent> PinChangeEvent;
    std::shared_ptr<Zandor::IntEvent> BlockChangeEvent;
    std::shared_ptr<Zandor::IntEvent> CharChangeEvent;
    int _currentDay = 0;
    int multiple = 1;
    int CURRENTMONEY = 600;
    std::vector<DailyRewardData> litRewarded;
    engine::Ref<engine::GameObject> objImgMoney;
    engine::Ref<engine::GameObject> objGift;
    engine::Ref<engine::UiImage> imageGift;
    bool inNextLevelAnimation = false;
    engine::TemplateRef templateMoneyFly;
    engine::Ref<engine::RectTransform> tfToPosition;
    engine::Ref<engine::RectTransform> tfStartPosition;
    engine::Ref<engine::RectTransform> tfContainMoney;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("objLoading", objLoading);
        v("objVideo", objVideo);
        v("btnRewared", btnRewared);
        v("_shopInfo", _shopInfo);
        v("lbDay", lbDay);
        v("currentMoney", currentMoney);
        v("currentMultipleMoney", currentMultipleMoney);
        v("objButtons", objButtons);
        v("PinChangeEvent", PinChangeEvent);
        v("BlockChangeEvent", BlockChangeEvent);
        v("CharChangeEvent", CharChangeEvent);
        v("litRewarded", litRewarded);
        v("objImgMoney", objImgMoney);
        v("objGift", objGift);
        v("imageGift", imageGift);
        v("templateMoneyFly", templateMoneyFly);
        v("tfToPosition", tfToPosition);
        v("tfStartPosition", tfStartPosition);
        v("tfContainMoney", tfContainMoney);
    }

    void OnLoaded() override;
    // The one-based day; called by the game view once the view is pushed.
    void OnSetupDay(int day);
    void OnNormalMoney();
    void OnDoubleMoney();

    int CoinsInFlight() const { return coinsInFlight_; }

  private:
    void Choose();
    void OnEndRewardedVideo(bool success);
    void StartCoins();
    engine::Routine CoinRoutine();
    bool chosen_ = false;
    int coinsInFlight_ = 0;
};

}  // namespace BoltfallGame
