/*
 * Restyles a level text through UpdateFont, which enabling the object and the language-change
 * subscription both reach.
 */
#include "src/app/AutoLoadFont.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/app/Localization.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadFont, "AutoLoadFont");

void AutoLoadFont::OnStart() {
    if (auto* listener = Zandor::EventListener::Instance())
        token_ = listener->AddLanguageChangedEvents([this] { UpdateFont(); });
}

void AutoLoadFont::OnEnable() {
    UpdateFont();
}

void AutoLoadFont::OnDestroy() {
    // The subscribed lambda holds a bare this, so the token must be given back before the object
    // goes; zero means nothing was subscribed.
    if (token_ == 0) return;
    if (auto* listener = Zandor::EventListener::Instance()) listener->RemoveLanguageChangedEvents(token_);
    token_ = 0;
}

void AutoLoadFont::UpdateFont() {
    const Localization* localization = Localization::Instance();
    // Without a current language the label keeps its look, and design_ stays empty until a pass
    // gets through.
    if (!localization || !localization->CurrentLanguageInfo()) return;
    engine::WorldText* label = UpdateText ? UpdateText.Get() : GetComponent<engine::WorldText>();
    if (!label) return;
    ApplyLanguageFont(*localization->CurrentLanguageInfo(), *label, IsOutlineText, design_);
}

}  // namespace BoltfallGame
