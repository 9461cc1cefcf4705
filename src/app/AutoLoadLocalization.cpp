#include "src/app/AutoLoadLocalization.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/app/Localization.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadLocalization, "AutoLoadLocalization");

void AutoLoadLocalization::OnStart() {
    subscription_.Subscribe([this] { UpdateLanguage(); }, false, gameObject().Path());
}

void AutoLoadLocalization::OnEnable() {
    UpdateLanguage();
}

void AutoLoadLocalization::OnDestroy() {
    subscription_.Unsubscribe();
}

engine::WorldText* AutoLoadLocalization::Label() {
    if (UpdateText) return UpdateText.Get();
    Zandor::Logger::Warning("Missing update text for object: " + gameObject().name(), Zandor::Logger::TAG);
    return GetComponent<engine::WorldText>();
}

void AutoLoadLocalization::Show(const std::string& text) {
    engine::WorldText* label = Label();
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
