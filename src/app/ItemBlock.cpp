/*
 * Implements the shop's buttons. An item block shows one catalogue entry and, when tapped, either
 * buys it or passes its index to the callback given in SetData. Blocks and tabs then repaint
 * themselves by comparing an announced index or kind with their own, so a tap on a tab does not
 * change its picture directly.
 */
#include "src/app/ItemBlock.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "src/core/HapticFeedback.h"
#include "src/meta/MetaController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ItemBlock, "ItemBlock");
ENGINE_REGISTER_COMPONENT(ItemPin, "ItemPin");
ENGINE_REGISTER_METHOD(ItemBlock, ClickedMe);
ENGINE_REGISTER_METHOD(ItemBlock, OnUpdateStoreItem);
ENGINE_REGISTER_COMPONENT(TabButton, "TabButton");
ENGINE_REGISTER_METHOD(TabButton, OnClick);
ENGINE_REGISTER_METHOD(TabButton, OnClickListener);
ENGINE_REGISTER_COMPONENT(ShopButton, "ShopButton");
ENGINE_REGISTER_METHOD(ShopButton, OnClick);

namespace {
void ShowPrice(const engine::Ref<engine::GameObject>& price, bool shown) {
    if (price) price->SetActive(shown);
}
}  // namespace

// Keeps a pointer to data, so the entry must outlive the block. A pos of 0 or an empty action
// leaves the earlier one in place: a block at 5 given pos 0 stays at 5.
void ItemBlock::SetData(const ShopData& data, int pos, std::function<void(int)> action) {
    _data = &data;
    if (pos != 0) _pos = pos;
    if (action) onClickedMe = std::move(action);
    if (img) {
        img->color = data.mainColor;
        if (data.sprire) {
            img->sprite = data.sprire;
            img->SetNativeSize();
        }
    }
    ShowPrice(objPrice, !data.isUnlock());
    if (imgBG) imgBG->color = data.isActive() ? activeColor : inActiveColor;
}

void ItemBlock::ClickedMe() {
    if (!_data) return;
    if (!_data->isUnlock()) {
        auto* meta = MetaController::Instance();
        // The payment comes first, so a refused one leaves the entry locked and its price shown.
        if (!meta || !meta->TrySpend(UNLOCKPRICE)) return;  // TrySpend raised the out-of-money notice
        // The callback runs before the entry is marked unlocked and active, so a handler that
        // reads those flags here still finds the state from before the purchase.
        if (onClickedMe) onClickedMe(_pos);
        ShowPrice(objPrice, false);
        _data->SetUnlock(true);
        _data->SetActive(true);
        return;
    }
    // An owned look does nothing without a callback, whereas a purchase goes through without one.
    if (!onClickedMe) return;
    ShowPrice(objPrice, false);
    onClickedMe(_pos);
    _data->SetUnlock(true);
}

void ItemBlock::OnUpdateStoreItem(int pos) {
    if (imgBG) imgBG->color = pos == _pos ? activeColor : inActiveColor;
}

void TabButton::OnClick() {
    if (TabsEvent) TabsEvent->Raise(static_cast<int>(type));
}

void TabButton::OnClickListener(int pos) {
    if (!imgBg) return;
    // The tab pictures are nine-sliced to the tab's size, so the size stays the template's.
    imgBg->sprite = pos == static_cast<int>(type) ? activeColor : inActiveColor;
}

void ShopButton::OnClick() {
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::ImpactLight);
}

}  // namespace BoltfallGame
