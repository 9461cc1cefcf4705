#include "src/app/AutoLoadFont.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/app/Localization.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadFont, "AutoLoadFont");

void AutoLoadFont::OnStart() {
    subscription_.Subscribe([this] { UpdateFont(); }, false, gameObject().Path());
}

void AutoLoadFont::OnEnable() {
    UpdateFont();
}

void AutoLoadFont::OnDestroy() {
    subscription_.Unsubscribe();
}

void AutoLoadFont::UpdateFont() {
    const Localization* localization = Localization::Instance();
    if (!localization || !localization->CurrentLanguageInfo()) return;
    engine::WorldText* label = UpdateText ? UpdateText.Get() : GetComponent<engine::WorldText>();
    if (!label) return;
    ApplyLanguageFont(*localization->CurrentLanguageInfo(), *label, IsOutlineText, design_);
}

}  // namespace BoltfallGame
