/*
 * Declares the shop view, its scene references and its run-time state. The members passed to
 * Reflect are the configurable part, while the private lists are filled by the first tab update
 * after a load. OnLoaded has to run before the other handlers, since it resets those lists and
 * sets the id used to unregister from the ads.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/app/UIView.h"
#include "src/core/IntEvent.h"
#include "src/meta/ShopInfo.h"

namespace BoltfallGame {

class ItemBlock;

// The shop: three tabs (blocks, pins, characters) over a grid of looks; buying for 2000 coins,
// wearing owned looks, and 600 coins for a rewarded video.
//
//   loaded (character tab, close hidden) -> shown (close visible) -> tabs, purchases, video
//   -> closed (banner shown again). While the video runs the shop cannot be closed.
class ShopView : public UIView {
  public:
    static constexpr int VIDEO_COINS = 600;
    // Affects the picture only: the 600 coins are credited in one sum, not as 24 for each of the
    // 25 icons.
    static constexpr int VIDEO_COIN_ICONS = 25;

    // Supplies the three catalogues and the worn index of each; when null, the grid stays empty.
    std::shared_ptr<ShopInfo> _shopInfo;
    engine::Ref<engine::RectTransform> tfContent;
    // Each kind has its own item template, whose instantiated object must carry an ItemBlock
    // component.
    engine::TemplateRef templatePin;
    engine::TemplateRef templateBlock;
    engine::TemplateRef templateCharacter;
    // Shown while no video is ready; objVideo takes its place when one is.
    engine::Ref<engine::GameObject> objLoading;
    engine::Ref<engine::GameObject> objVideo;
    engine::Ref<engine::Button> btnRewared;
    engine::Ref<engine::GameObject> objClose;
    // This event and the next two carry the tapped item's index within its own kind.
    std::shared_ptr<Zandor::IntEvent> BlockChangeEvent;
    std::shared_ptr<Zandor::IntEvent> PinChangeEvent;
    std::shared_ptr<Zandor::IntEvent> CharacterChangeEvent;
    // Raised with CHARACTER on load; when null, OnLoaded selects the tab directly.
    std::shared_ptr<Zandor::IntEvent> TabsChangeEvent;
    ShopType shopType = ShopType::PIN;
    engine::Ref<engine::Animator> _handAnimator;
    // Also true while a rewarded video runs, so it does not by itself mean that the shop was
    // closed.
    bool isClose = false;
    // True from the start of the coin shower until VideoCoins has credited the coins.
    bool inNextLevelAnimation = false;
    engine::TemplateRef templateMoneyFly;
    engine::Ref<engine::RectTransform> tfToPosition;
    engine::Ref<engine::RectTransform> tfStartPosition;
    engine::Ref<engine::RectTransform> tfContainMoney;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("_shopInfo", _shopInfo);
        v("tfContent", tfContent);
        v("templatePin", templatePin);
        v("templateBlock", templateBlock);
        v("templateCharacter", templateCharacter);
        v("objLoading", objLoading);
        v("objVideo", objVideo);
        v("btnRewared", btnRewared);
        v("objClose", objClose);
        v("BlockChangeEvent", BlockChangeEvent);
        v("PinChangeEvent", PinChangeEvent);
        v("CharacterChangeEvent", CharacterChangeEvent);
        v("TabsChangeEvent", TabsChangeEvent);
        v("shopType", shopType);
        v("_handAnimator", _handAnimator);
        v("templateMoneyFly", templateMoneyFly);
        v("tfToPosition", tfToPosition);
        v("tfStartPosition", tfStartPosition);
        v("tfContainMoney", tfContainMoney);
    }

    void OnLoaded() override;
    void OnEndPlayingAnimShow() override;
    void OnClose() override;

    void OnTabsUpdate(int pos);
    void OnDoubleMoney();
    void OnShowHandAnimation();
    void OnBlockItemClick(int pos);
    void OnPinItemClick(int pos);
    void OnCharItemClick(int pos);

    // Returns the live list, not a copy: it is empty until the first tab update and is cleared by
    // the next load.
    const std::vector<engine::Ref<ItemBlock>>& Items(ShopType kind) const;

  protected:
    void OnDestroy() override;

  private:
    void UpdateShopDisplay();
    void BuildItems();
    void ShowVideoButton(bool ready);
    void OnRewardedVideoReady();
    void OnEndRewardedVideo(bool success);
    engine::Routine VideoCoins();

    std::vector<engine::Ref<ItemBlock>> itemBlocks;
    std::vector<engine::Ref<ItemBlock>> itemPins;
    std::vector<engine::Ref<ItemBlock>> itemCharacters;
    // Says that a build was tried, not that it made any items.
    bool built_ = false;
    std::string rewardedId_;
};

}  // namespace BoltfallGame
