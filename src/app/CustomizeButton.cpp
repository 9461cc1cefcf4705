/*
 * Swaps a button's two pictures by state and reports presses to pressedAction.
 */
#include "src/app/CustomizeButton.h"

#include "engine/core/FieldIO.h"
#include "engine/ui/UiImage.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CustomizeButton, "CustomizeButton");
ENGINE_REGISTER_METHOD(CustomizeButton, OnButtonPressed);

void CustomizeButton::SetEnable(bool value) {
    enable = value;
    const std::size_t index =
        static_cast<std::size_t>(value ? BUTTON_STATUS::ACTIVE : BUTTON_STATUS::INACTIVE);
    // A sprite list too short for the state leaves the old picture in place.
    if (CustomButton && index < statusColor.size()) CustomButton->sprite = statusColor[index];
    if (ButtonIcon && index < statusIcon.size()) ButtonIcon->sprite = statusIcon[index];
    isDirty = true;
}

void CustomizeButton::OnButtonPressed() {
    if (pressedAction) pressedAction(*this);
}

void CustomizeButton::OnLateUpdate() {
    // SetEnable only marks the icon, so several changes in one frame cost a single resize, and an
    // icon without a sprite is not resized.
    if (!isDirty) return;
    isDirty = false;
    if (ButtonIcon && ButtonIcon->sprite) ButtonIcon->SetNativeSize();
}

}  // namespace BoltfallGame
