/*
 * Tracks the pressed state and turns it, with the interactable flags, into the target graphic's
 * stateTint; clicks end in onClick. Press, release, enable and disable call ApplyLook at once, and
 * the late update repeats it to catch flag changes.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldIO.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "Button");
ENGINE_REGISTER_METHOD(Button, Click);

bool Button::IsInteractable() const {
    return interactable && UiInteractableInParents(gameObject());
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::ApplyLook() {
    Graphic* g = Target();
    if (!g) return;
    // An inactive button leaves the normal tint behind, not the disabled one.
    if (!isActiveAndEnabled())
        g->stateTint = normalColor;
    else if (!IsInteractable())
        g->stateTint = disabledColor;
    else
        g->stateTint = pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerPress(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyLook();
}

void Button::OnPointerRelease(PointerEventData&) {
    // Not gated by interactability, so a button disabled mid-press still lets go.
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::OnEnable() {
    ApplyLook();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

// Interactable flags of the button and of its canvas groups may change at any time; the look
// follows once per frame.
void Button::OnLateUpdate() {
    ApplyLook();
}

}  // namespace engine
