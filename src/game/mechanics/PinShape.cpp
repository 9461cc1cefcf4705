/*
 * Keeps one head model under the pin and swaps it when the shop's choice changes. Creation and
 * UpdateShape take the catalogue's current pin, OnPinChanged takes the index it is handed, and
 * both routes end in Dress. The last arrow colour is held here rather than in the model, so Dress
 * can paint it on each new head.
 */
#include "src/game/mechanics/PinShape.h"

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(PinShape, "PinShape");
ENGINE_REGISTER_METHOD(PinShape, OnPinChanged);
ENGINE_REGISTER_METHOD(PinShape, UpdateShape);

namespace {
constexpr const char* TAG = "[PinShape]";
}

void PinShape::OnCreate() {
    UpdateShape();
}

engine::Transform* PinShape::Arrow() const {
    PinHead* head = pinHead.Get();
    return head ? head->Arrow.Get() : nullptr;
}

void PinShape::SetArrowColor(const engine::Color& value) {
    if (PinHead* head = pinHead.Get()) {
        engine::Renderer* sprite = head->arrowSprite.Get();
        if (sprite) sprite->color = value;
        // The arrow's other parts (its light backing) keep their colours and share its alpha, so
        // a hidden arrow (a mirror's) leaves nothing behind.
        if (engine::Transform* arrow = head->Arrow.Get())
            for (engine::Renderer* part : arrow->gameObject().GetComponentsInChildren<engine::Renderer>(true))
                if (part != sprite) part->color.a = value.a;
    }
    // Kept even when there is no head yet; Dress applies it once one is built.
    arrowColor = value;
}

void PinShape::UpdateShape() {
    if (!_shop) {
        Zandor::Logger::Error("'" + gameObject().Path() + "' has no shop catalogue to dress it", TAG);
        return;
    }
    Dress(_shop->GetCurrentPinData());
}

void PinShape::OnPinChanged(int pos) {
    if (!_shop) return;
    // With three heads, 2 picks the last, while 3 and -1 both fall back to entry 0.
    const auto& list = _shop->ShopPinList;
    // Past the end wears the first head, as the catalogue does.
    Dress(list.empty()
              ? nullptr
              : &list[pos >= 0 && static_cast<std::size_t>(pos) < list.size() ? static_cast<std::size_t>(pos)
                                                                              : 0]);
}

void PinShape::Dress(const ShopPinData* data) {
    if (!data) {
        Zandor::Logger::Error("the shop catalogue has no pin heads", TAG);
        return;
    }
    // The name is compared only while a head exists, so after a failed build the same pin can be
    // tried again.
    if (engine::GameObject* old = currentPin.Get()) {
        if (data->name == currentPinName) return;
        world().Destroy(old);
        // Both references are cleared before the new template is checked, so a failure below
        // leaves the pin bare and Arrow() returns nullptr.
        currentPin = nullptr;
        pinHead = nullptr;
    }
    if (!data->pinTemplate) {
        Zandor::Logger::Error("pin head '" + data->name + "' has no template", TAG);
        return;
    }
    currentPinName = data->name;
    engine::Transform* parent = container ? container.Get() : &transform();
    engine::GameObject* model = world().Instantiate(*data->pinTemplate, parent, false);
    if (!model) return;  // the instantiation logged why
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalEulerAngles({0, 0, 0});
    currentPin = model;
    pinHead = model->GetComponent<PinHead>();
    SetArrowColor(arrowColor);
    if (!model->activeSelf()) model->SetActive(true);
}

}  // namespace BoltfallGame
