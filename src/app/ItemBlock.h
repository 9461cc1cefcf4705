#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/meta/ShopInfo.h"

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine

namespace BoltfallGame {

// One look on the shop's grid: its icon, a price tag while it is not owned, and a background that
// shows whether it is worn. Tapping a look that is not owned buys it for UNLOCKPRICE coins (or
// raises the out-of-money notice); tapping an owned one wears it.
class ItemBlock : public engine::Component {
  public:
    static constexpr int UNLOCKPRICE = 2000;

    const ShopData* _data = nullptr;  // the catalogue entry shown; owned by the catalogue
    std::function<void(int)> onClickedMe;
    engine::Ref<engine::UiImage> img;
    engine::Ref<engine::UiImage> imgBG;
    engine::Ref<engine::GameObject> objPrice;
    engine::Color activeColor = engine::Color::White();
    engine::Color inActiveColor = engine::Color::White();
    ShopType type = ShopType::PIN;
    int _pos = 0;

    template <class V>
    void Reflect(V& v) {
        v("img", img);
        v("imgBG", imgBG);
        v("objPrice", objPrice);
        v("activeColor", activeColor);
        v("inActiveColor", inActiveColor);
        v("kind", type);  // "type" names the component in data files
    }

    void SetData(const ShopData& data, int pos, std::function<void(int)> action);
    void ClickedMe();
    // Every button of a kind hears which index of its kind is now worn.
    void OnUpdateStoreItem(int pos);
};

// The pin heads' buttons; they behave as every other look.
class ItemPin : public ItemBlock {};

// A tab of the shop: it raises its kind on the tabs channel, and shows itself active when the
// channel carries its kind.
class TabButton : public engine::Component {
  public:
    ShopType type = ShopType::PIN;
    engine::TextureRef activeColor;
    engine::TextureRef inActiveColor;
    engine::Ref<engine::UiImage> imgBg;
    std::shared_ptr<Zandor::IntEvent> TabsEvent;

    template <class V>
    void Reflect(V& v) {
        v("kind", type);  // "type" names the component in data files
        v("activeColor", activeColor);
        v("inActiveColor", inActiveColor);
        v("imgBg", imgBg);
        v("TabsEvent", TabsEvent);
    }

    void OnClick();
    void OnClickListener(int pos);
};

// A shop button that only answers with a light tap of the vibration motor.
class ShopButton : public engine::Component {
  public:
    void OnClick();
};

}  // namespace BoltfallGame
