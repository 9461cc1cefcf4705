/*
 * Looks up String_ID and writes the text into a UI label, in capitals when isUpperCase is set.
 * UpdateLanguage does the work and runs on enabling, on a language change and after SetStringID.
 * The subscribed lambda holds a bare this, so OnDestroy must release the token that OnStart kept.
 */
#include "src/app/AutoLoadLocalizationUI.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"
#include "src/app/Localization.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadLocalizationUI, "AutoLoadLocalizationUI");

namespace {
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}
}  // namespace

void AutoLoadLocalizationUI::OnStart() {
    if (auto* listener = Zandor::EventListener::Instance()) {
        token_ = listener->AddLanguageChangedEvents([this] { UpdateLanguage(); });
    } else {
        Zandor::Logger::Error("no EventListener in the scene: the label of '" + gameObject().Path() +
                                  "' keeps its language until it is shown again",
                              Localization::TAG);
    }
}

void AutoLoadLocalizationUI::OnEnable() {
    UpdateLanguage();
}

void AutoLoadLocalizationUI::OnDestroy() {
    if (token_ == 0) return;
    if (auto* listener = Zandor::EventListener::Instance()) listener->RemoveLanguageChangedEvents(token_);
    token_ = 0;
}

engine::TextLabel* AutoLoadLocalizationUI::Label() {
    // An unset UpdateText still works through the object's own label, at the price of a warning on
    // each update.
    if (UpdateText) return UpdateText.Get();
    Zandor::Logger::Warning("Missing update text for object: " + gameObject().name(), Zandor::Logger::TAG);
    return GetComponent<engine::TextLabel>();
}

void AutoLoadLocalizationUI::SetStringID(std::string id) {
    String_ID = std::move(id);
    UpdateLanguage();
}

void AutoLoadLocalizationUI::UpdateLanguage() {
    std::string text = Localization::GetTextWithID(String_ID);
    engine::TextLabel* label = Label();
    if (!label || IsBlank(text)) return;
    // Capitals are made from the freshly looked-up text and with UTF-8 in mind, since a byte-wise
    // conversion would miss letters outside ASCII.
    if (isUpperCase) text = engine::ToUpperUtf8(text);
    label->SetText(std::move(text));
}

}  // namespace BoltfallGame
