#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "src/game/mechanics/PinHead.h"
#include "src/meta/ShopInfo.h"

namespace BoltfallGame {

// The exchangeable look of a pin: on creation it puts the head model the player wears (the shop
// catalogue's current pin) into `container`, and it keeps the arrow colour the pin asked for, so
// that a new head shows the pin's current state.
class PinShape : public engine::Component {
  public:
    std::shared_ptr<ShopInfo> _shop;
    engine::Ref<engine::Transform> container;

    template <class V>
    void Reflect(V& v) {
        v("_shop", _shop);
        v("container", container);
    }

    // The head's arrow node, or nullptr.
    engine::Transform* Arrow() const;
    void SetArrowColor(const engine::Color& value);
    engine::Color GetArrowColor() const { return arrowColor; }
    // Rebuilds the head from the catalogue's current pin; the same head again changes nothing.
    void UpdateShape();
    // The shop's pin channel: the head at pos is worn now. The channel is raised before the
    // catalogue stores the index, so the index it carries is the one to dress with.
    void OnPinChanged(int pos);

    engine::GameObject* GetCurrentPin() const { return currentPin.Get(); }
    const std::string& GetCurrentPinName() const { return currentPinName; }

    void OnCreate() override;

  private:
    void Dress(const ShopPinData* data);

    std::string currentPinName;
    engine::Ref<engine::GameObject> currentPin;
    engine::Ref<PinHead> pinHead;
    engine::Color arrowColor{0, 1, 0, 1};
};

}  // namespace BoltfallGame
