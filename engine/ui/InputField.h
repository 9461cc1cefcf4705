#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class TextLabel;
enum class UiKey;

// A single-line text entry. A click focuses it (when interactable); typed text (UiSystem's
// TypeText, fed from SDL text input in a window, or by tests) is appended, Backspace removes the
// last character, Return submits (onSubmit gets the text; the field loses focus), Escape leaves
// it. Line breaks and control characters never enter the text; characterLimit (code points, 0 for
// none) caps it. While focused the label shows a caret. The placeholder is shown while the text
// is empty. onValueChanged gets the text after every change.
class InputField : public Component, public PointerClickHandler {
  public:
    std::string text;
    Ref<TextLabel> textComponent;
    Ref<Component> placeholder;  // any component; its object is shown while the text is empty
    int characterLimit = 0;
    bool interactable = true;
    CallbackList onValueChanged;
    CallbackList onSubmit;
    CallbackList onEndEdit;

    template <class V>
    void Reflect(V& v) {
        v("text", text);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("characterLimit", characterLimit);
        v("interactable", interactable);
        v("onValueChanged", onValueChanged);
        v("onSubmit", onSubmit);
        v("onEndEdit", onEndEdit);
    }

    void SetText(std::string value);
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    bool IsInteractable() const;

    // Input from the UI system while focused.
    void Type(std::string_view utf8);
    void Key(UiKey key);

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

  private:
    void Refresh();
    void Changed();
};

}  // namespace engine
