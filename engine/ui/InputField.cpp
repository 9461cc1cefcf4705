/*
 * Edits one line of text while its field holds the UiSystem's focus. SetText, Type and Backspace
 * change the text and go through Changed, which updates the label before telling onValueChanged.
 * Focus lives in the UiSystem, not here: isFocused asks it, and taking it from another field goes
 * through that field's DeactivateInputField, so its onEndEdit runs first.
 */
#include "engine/ui/InputField.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField, "InputField");
ENGINE_REGISTER_METHOD(InputField, ActivateInputField);
ENGINE_REGISTER_METHOD(InputField, DeactivateInputField);

namespace {
// What a single line may hold: no line breaks, tabs or other control characters.
bool Allowed(char32_t c) {
    // 0x80..0x9f is the second block of control characters; 0x2028 and 0x2029 are the line and
    // paragraph separators.
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) && c != 0x2028 && c != 0x2029;
}
}  // namespace

bool InputField::IsInteractable() const {
    return interactable && UiInteractableInParents(gameObject());
}

bool InputField::isFocused() const {
    auto* ui = world().GetSystem<UiSystem>();
    return ui && ui->focused() == this;
}

void InputField::SetText(std::string value) {
    std::u32string clean;
    for (char32_t c : DecodeUtf8(value))
        if (Allowed(c)) clean.push_back(c);
    if (characterLimit > 0 && clean.size() > static_cast<std::size_t>(characterLimit))
        clean.resize(static_cast<std::size_t>(characterLimit));
    std::string next = EncodeUtf8(clean);
    // Compared after cleaning, so a value that differs only in dropped characters raises no event.
    if (next == text) return;
    text = std::move(next);
    Changed();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    auto* ui = world().GetSystem<UiSystem>();
    if (!ui) {
        Log::Error("InputField on '" + gameObject().Path() + "': not under a canvas, so it cannot take text");
        return;
    }
    if (ui->focused() == this) return;
    if (InputField* other = ui->focused()) other->DeactivateInputField();
    ui->SetFocus(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    auto* ui = world().GetSystem<UiSystem>();
    if (!ui || ui->focused() != this) return;
    // Focus goes first, so Refresh draws no caret and onEndEdit listeners are called on an
    // unfocused field.
    ui->SetFocus(nullptr);
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::Type(std::string_view utf8) {
    if (!isFocused() || !IsInteractable()) return;
    std::u32string now = DecodeUtf8(text);
    const std::size_t before = now.size();
    for (char32_t c : DecodeUtf8(utf8)) {
        if (!Allowed(c)) continue;
        // With a limit of 5 and "abcd" in the field, typing "xyz" leaves "abcdx".
        if (characterLimit > 0 && now.size() >= static_cast<std::size_t>(characterLimit)) break;
        now.push_back(c);
    }
    if (now.size() == before) return;
    text = EncodeUtf8(now);
    Changed();
}

void InputField::Key(UiKey key) {
    if (!isFocused()) return;
    switch (key) {
        case UiKey::Backspace: {
            std::u32string now = DecodeUtf8(text);
            if (now.empty() || !IsInteractable()) return;
            // Removes one code point: a letter followed by a combining accent loses the accent
            // first.
            now.pop_back();
            text = EncodeUtf8(now);
            Changed();
            return;
        }
        case UiKey::Return: {
            // Copied because onEndEdit runs inside DeactivateInputField, and its listeners could
            // change the text before onSubmit.
            const std::string submitted = text;
            DeactivateInputField();
            onSubmit.Invoke(submitted);
            return;
        }
        case UiKey::Escape:
            DeactivateInputField();
            return;
    }
}

void InputField::Changed() {
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::Refresh() {
    const bool focus = isFocused();
    if (TextLabel* label = textComponent.Get()) {
        label->richText = false;  // typed text is shown as typed
        // The caret exists in the label only and never enters the field's own text.
        label->text = focus ? text + "|" : text;
    }
    if (Component* p = placeholder.Get()) {
        const bool show = text.empty() && !focus;
        if (p->gameObject().activeSelf() != show) p->gameObject().SetActive(show);
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnLateUpdate() {
    // Picks up direct writes to the public text field, which skip Changed.
    Refresh();
}

}  // namespace engine
