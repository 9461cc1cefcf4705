/*
 * Writes the text looked up under String_ID into a level label. Enabling, a language change and a
 * new id all go through UpdateLanguage, which a subclass can override to build its own text and
 * pass it to Show. Show asks Label for the target on every call, so no label is cached between
 * updates.
 */
#include "src/app/AutoLoadLocalization.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/app/Localization.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadLocalization, "AutoLoadLocalization");

void AutoLoadLocalization::OnStart() {
    // The lambda calls the virtual UpdateLanguage, so a language change reaches a subclass's
    // override too.
    if (auto* listener = Zandor::EventListener::Instance())
        token_ = listener->AddLanguageChangedEvents([this] { UpdateLanguage(); });
}

void AutoLoadLocalization::OnEnable() {
    UpdateLanguage();
}

void AutoLoadLocalization::OnDestroy() {
    if (token_ == 0) return;
    if (auto* listener = Zandor::EventListener::Instance()) listener->RemoveLanguageChangedEvents(token_);
    token_ = 0;
}

engine::WorldText* AutoLoadLocalization::Label() {
    if (UpdateText) return UpdateText.Get();
    Zandor::Logger::Warning("Missing update text for object: " + gameObject().name(), Zandor::Logger::TAG);
    return GetComponent<engine::WorldText>();
}

void AutoLoadLocalization::Show(const std::string& text) {
    engine::WorldText* label = Label();
    // The label is looked up first, so an unset UpdateText is logged even for a blank text.
    if (!label || text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
    label->SetText(text);
}

void AutoLoadLocalization::SetStringID(std::string id) {
    String_ID = std::move(id);
    UpdateLanguage();
}

void AutoLoadLocalization::UpdateLanguage() {
    Show(Localization::GetTextWithID(String_ID));
}

}  // namespace BoltfallGame
