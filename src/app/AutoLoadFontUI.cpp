#include "src/app/AutoLoadFontUI.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/app/Localization.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadFontUI, "AutoLoadFontUI");

void AutoLoadFontUI::OnStart() {
    subscription_.Subscribe([this] { UpdateFont(); }, true, gameObject().Path());
}

void AutoLoadFontUI::OnEnable() {
    UpdateFont();
}

void AutoLoadFontUI::OnDestroy() {
    subscription_.Unsubscribe();
}

void AutoLoadFontUI::UpdateFont() {
    const Localization* localization = Localization::Instance();
    if (!localization || !localization->CurrentLanguageInfo()) return;
    engine::TextLabel* label = UpdateText ? UpdateText.Get() : GetComponent<engine::TextLabel>();
    if (!label) return;
    const LanguageInfo& info = *localization->CurrentLanguageInfo();
    ApplyLanguageFont(info, *label, IsOutlineText, design_);
    if (ShouldUpdateFontSize) label->fontSize = static_cast<float>(info.GetSize(fontSize));
}

}  // namespace BoltfallGame
