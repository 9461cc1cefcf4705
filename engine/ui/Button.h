#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A clickable widget. The pointer system delivers press, release and click (a click is a press
// and a release over the same button without a drag between). While pressed its target graphic
// (the object's own graphic when none is set) takes pressedColor, while not interactable
// disabledColor, else normalColor; these multiply the graphic's own colour. A click on an
// interactable button (its own flag and every canvas group above) invokes onClick: callbacks
// bound in data ({"target": ..., "component": ..., "method": ...}), then code listeners.
class Button : public Component,
               public PointerPressHandler,
               public PointerReleaseHandler,
               public PointerClickHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList onClick;

    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("onClick", onClick);
    }

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Clicks the button as a tap would (ignored when not interactable).
    void Click();

    void OnPointerPress(PointerEventData& e) override;
    void OnPointerRelease(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

  private:
    Graphic* Target() const;
    void ApplyLook();
    bool pressed_ = false;
};

}  // namespace engine
