#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class UiImage;
}

namespace BoltfallGame {

// A two-state button (the language list's entries): the button picture and its icon show the
// sprite of the state, ACTIVE when enabled, INACTIVE otherwise; an icon whose sprite changed is
// set to its native size after the frame. Pressing it calls pressedAction with the button.
class CustomizeButton : public engine::Component {
  public:
    enum class BUTTON_STATUS { ACTIVE = 0, INACTIVE = 1 };

    engine::Ref<engine::UiImage> CustomButton;
    engine::Ref<engine::UiImage> ButtonIcon;
    std::vector<engine::TextureRef> statusIcon;   // by BUTTON_STATUS
    std::vector<engine::TextureRef> statusColor;  // by BUTTON_STATUS
    bool enable = false;
    std::function<void(CustomizeButton&)> pressedAction;
    bool isDirty = false;

    template <class V>
    void Reflect(V& v) {
        v("CustomButton", CustomButton);
        v("ButtonIcon", ButtonIcon);
        v("statusIcon", statusIcon);
        v("statusColor", statusColor);
        v("enable", enable);
    }

    bool Enabled() const { return enable; }
    void SetEnable(bool value);
    void OnButtonPressed();

  protected:
    void OnLateUpdate() override;
};

}  // namespace BoltfallGame
