/*
 * Fills the shop's grid and handles its tabs, item taps and rewarded video. Loading empties the
 * grid and selects the character tab; the first tab update after that creates the hidden items of
 * all three kinds, and later ones only switch which kind is visible and rebind its data. A tap on
 * an item goes to the shop info and then out as a change event. Closing and the video share
 * isClose: while it is set, both are refused.
 */
#include "src/app/ShopView.h"

#include <exception>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/ads/AdMediation.h"
#include "src/app/Coins.h"
#include "src/app/GameApplication.h"
#include "src/app/ItemBlock.h"
#include "src/core/Logger.h"
#include "src/core/Utils.h"
#include "src/meta/MoneyAnimation.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ShopView, "ShopView");
ENGINE_REGISTER_METHOD(ShopView, OnTabsUpdate);
ENGINE_REGISTER_METHOD(ShopView, OnDoubleMoney);
ENGINE_REGISTER_METHOD(ShopView, OnShowHandAnimation);

namespace {
constexpr const char* kRewardedId = "ShopView";

void Track(const char* name) {
    if (auto* tracking = Zandor::TrackingManager::Instance()) tracking->SendEvent(name);
}
}  // namespace

void ShopView::OnLoaded() {
    UIView::OnLoaded();
    if (objClose) objClose->SetActive(false);
    if (tfContent) Zandor::Utils::RemoveAllChildren(&tfContent->gameObject().transform(), true);
    // Clearing built_ and the lists makes the next tab update build the grid afresh. This must
    // come before the tab is selected below, which can start that build at once.
    built_ = false;
    itemBlocks.clear();
    itemPins.clear();
    itemCharacters.clear();
    auto* ads = Zandor::AdMediation::Instance();
    // OnDestroy takes an empty id to mean that OnLoaded never ran, and then unregisters nothing.
    rewardedId_ = kRewardedId;
    if (ads) {
        engine::Ref<ShopView> self(this);
        ads->RegisterRewardedLoadedCallback(rewardedId_, [self] {
            if (self) self->OnRewardedVideoReady();
        });
    }
    // Sets the button from the present state, so it is right before any loaded callback arrives;
    // without an ad service it shows as loading.
    ShowVideoButton(ads && ads->IsRewardedVideoReady());
    // The shop opens on the characters.
    if (TabsChangeEvent)
        TabsChangeEvent->Raise(static_cast<int>(ShopType::CHARACTER));
    else
        OnTabsUpdate(static_cast<int>(ShopType::CHARACTER));
}

// The close object appears only once the show animation is over, and clearing isClose lets OnClose
// and OnDoubleMoney through.
void ShopView::OnEndPlayingAnimShow() {
    UIView::OnEndPlayingAnimShow();
    if (objClose) objClose->SetActive(true);
    isClose = false;
}

void ShopView::OnClose() {
    // A repeated close, or one during the video, stops here, so the banner and the unregistering
    // below run once per close.
    if (isClose) return;
    isClose = true;
    UIView::OnClose();
    if (auto* ads = Zandor::AdMediation::Instance()) {
        ads->ShowBanner();
        ads->UnRegisterRewardedLoadedCallback(rewardedId_);
    }
}

// Covers a view that is destroyed without OnClose; after a normal close the same id is
// unregistered a second time.
void ShopView::OnDestroy() {
    if (auto* ads = Zandor::AdMediation::Instance(); ads && !rewardedId_.empty())
        ads->UnRegisterRewardedLoadedCallback(rewardedId_);
}

void ShopView::ShowVideoButton(bool ready) {
    if (btnRewared) btnRewared->interactable = ready;
    if (objLoading) objLoading->SetActive(!ready);
    if (objVideo) objVideo->SetActive(ready);
}

void ShopView::OnRewardedVideoReady() {
    ShowVideoButton(true);
}

void ShopView::OnTabsUpdate(int pos) {
    // Checked before the cast: a number outside 0 to CHARACTER is dropped and the current tab
    // stays.
    if (pos < 0 || pos > static_cast<int>(ShopType::CHARACTER)) return;
    shopType = static_cast<ShopType>(pos);
    UpdateShopDisplay();
}

void ShopView::OnShowHandAnimation() {
    if (_handAnimator) _handAnimator->SetTrigger("show");
}

const std::vector<engine::Ref<ItemBlock>>& ShopView::Items(ShopType kind) const {
    switch (kind) {
        case ShopType::BLOCK:
            return itemBlocks;
        case ShopType::CHARACTER:
            return itemCharacters;
        // Pins share the final return, which also gives the function a result for a value outside
        // the enum.
        case ShopType::PIN:
            break;
    }
    return itemPins;
}

void ShopView::BuildItems() {
    // Set before the checks, so a build is tried once per load. With no shop info or content the
    // lists stay empty, and later tab changes do not try again.
    built_ = true;
    if (!_shopInfo || !tfContent) return;
    engine::Transform* parent = &tfContent->gameObject().transform();
    // Creates one hidden item per catalogue entry, in order, so item k belongs to entry k. The
    // first failure ends that kind's list, leaving it shorter than its catalogue, while the other
    // kinds are still built.
    auto make = [&](const engine::TemplateRef& tmpl, std::size_t count,
                    std::vector<engine::Ref<ItemBlock>>& into) {
        for (std::size_t i = 0; i < count; ++i) {
            engine::GameObject* o = tmpl ? world().Instantiate(*tmpl, parent) : nullptr;
            auto* item = o ? o->GetComponent<ItemBlock>() : nullptr;
            if (!item) {
                Zandor::Logger::Error("A shop item template has no item button", Zandor::Logger::TAG);
                if (o) world().Destroy(o);
                return;
            }
            o->SetActive(false);
            into.emplace_back(item);
        }
    };
    make(templateBlock, _shopInfo->ShopBlockList.size(), itemBlocks);
    make(templateCharacter, _shopInfo->ShopCharsList.size(), itemCharacters);
    make(templatePin, _shopInfo->ShopPinList.size(), itemPins);
}

void ShopView::UpdateShopDisplay() {
    if (!built_) BuildItems();
    // Hides the items of every kind, whichever tab was open, so the code below has to show just
    // one.
    for (auto* list : {&itemBlocks, &itemPins, &itemCharacters})
        for (auto& item : *list)
            if (item) item->gameObject().SetActive(false);
    if (!_shopInfo) return;
    engine::Ref<ShopView> self(this);
    // The catalogue is taken by reference because the unlock and worn flags are set on its own
    // entries.
    auto show = [&](auto& catalogue, std::vector<engine::Ref<ItemBlock>>& items, int worn,
                    void (ShopView::*click)(int)) {
        bool wornMarked = false;
        // The lists can differ in length after a failed build: with 8 entries and 5 items, k stops
        // at 4.
        for (std::size_t k = 0; k < items.size() && k < catalogue.size(); ++k) {
            ItemBlock* item = items[k].Get();
            if (!item) continue;
            item->gameObject().SetActive(true);
            if (k == 0) catalogue[k].SetUnlock(true);  // the first look of every kind is owned
            // A worn index outside the list, such as -1, matches no k and marks nothing.
            if (!wornMarked && static_cast<int>(k) == worn) {
                catalogue[k].SetActive(true);
                wornMarked = true;
            }
            // Comes after the flags are set, so the item is given the entry's current state.
            item->SetData(catalogue[k], static_cast<int>(k), [self, click](int pos) {
                if (self) (self.Get()->*click)(pos);
            });
        }
    };
    switch (shopType) {
        case ShopType::BLOCK:
            show(_shopInfo->ShopBlockList, itemBlocks, _shopInfo->currentBlock(),
                 &ShopView::OnBlockItemClick);
            break;
        case ShopType::CHARACTER:
            show(_shopInfo->ShopCharsList, itemCharacters, _shopInfo->currentChar(),
                 &ShopView::OnCharItemClick);
            break;
        case ShopType::PIN:
            show(_shopInfo->ShopPinList, itemPins, _shopInfo->currentPin(), &ShopView::OnPinItemClick);
            break;
    }
}

// The position is an index into the block catalogue. The shop info handles the tap before the
// event goes out, so a listener that reads it finds the result. The event is raised whatever came
// of the tap.
void ShopView::OnBlockItemClick(int pos) {
    if (_shopInfo) _shopInfo->SellectBlock(pos);
    if (BlockChangeEvent) BlockChangeEvent->Raise(pos);
}

void ShopView::OnPinItemClick(int pos) {
    if (_shopInfo) _shopInfo->SellectPin(pos);
    if (PinChangeEvent) PinChangeEvent->Raise(pos);
}

void ShopView::OnCharItemClick(int pos) {
    if (_shopInfo) _shopInfo->SellectChar(pos);
    if (CharacterChangeEvent) CharacterChangeEvent->Raise(pos);
}

void ShopView::OnDoubleMoney() {
    if (isClose) return;
    // Holds off both closing and a second video request until OnEndRewardedVideo clears it.
    isClose = true;
    ShowVideoButton(false);
    auto* ads = Zandor::AdMediation::Instance();
    engine::Ref<ShopView> self(this);
    auto done = [self](bool success) {
        if (self) {
            self->OnEndRewardedVideo(success);
            return;
        }
        // The view is gone: the coins still arrive.
        Track(success ? "RV_SHOP_MOREMONEY_SUCCESS" : "RV_SHOP_MOREMONEY_FAIL");
        Coins::Credit(VIDEO_COINS);
    };
    // With no ad service the request ends as a failed one on the same path, which also clears
    // isClose.
    if (!ads) {
        done(false);
        return;
    }
    ads->ShowRewardedVideo(done, nullptr);
}

void ShopView::OnEndRewardedVideo(bool success) {
    // Cleared first, so the early return below cannot leave the shop impossible to close.
    isClose = false;
    Track(success ? "RV_SHOP_MOREMONEY_SUCCESS" : "RV_SHOP_MOREMONEY_FAIL");
    if (inNextLevelAnimation) return;
    try {
        const int flying =
            MoneyAnimation::Shower(world(), templateMoneyFly, tfContainMoney.Get(), tfStartPosition.Get(),
                                   tfToPosition.Get(), VIDEO_COIN_ICONS);
        // Turns a shower without icons into an exception, so that it and a failure inside Shower
        // end alike: the reason is logged and the coins are credited at once, without the wait.
        if (flying == 0) throw std::runtime_error("the shop has no coin animation");
        inNextLevelAnimation = true;
        StartRoutine(VideoCoins());
    } catch (const std::exception& e) {
        Zandor::Logger::Important(e.what(), "[Zandor]");
        Coins::Credit(VIDEO_COINS);
    }
}

// Credits the coins in one sum, one second after the shower starts, and only then allows another
// shower.
engine::Routine ShopView::VideoCoins() {
    co_await engine::WaitSeconds(1.0f);
    Coins::Credit(VIDEO_COINS);
    inNextLevelAnimation = false;
    // OnDoubleMoney turned the button off. Outside debug mode it stays off until a loaded callback
    // or a new load of the shop turns it on.
    if (GameApplication::Instance() && GameApplication::Instance()->IsDebugMode()) ShowVideoButton(true);
}

}  // namespace BoltfallGame
