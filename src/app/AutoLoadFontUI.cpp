/*
 * Gives a UI label its language look through UpdateFont, called on enabling and by the
 * language-change listener. OnStart keeps the listener's token and OnDestroy hands it back.
 * design_ carries the label's first outline from one pass to the next, so languages do not build
 * on each other's outline.
 */
#include "src/app/AutoLoadFontUI.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "src/app/Localization.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(AutoLoadFontUI, "AutoLoadFontUI");

void AutoLoadFontUI::OnStart() {
    if (auto* listener = Zandor::EventListener::Instance()) {
        token_ = listener->AddLanguageChangedEvents([this] { UpdateFont(); });
    } else {
        Zandor::Logger::Error("no EventListener in the scene: the font of '" + gameObject().Path() +
                                  "' keeps its language until it is shown again",
                              Localization::TAG);
    }
}

void AutoLoadFontUI::OnEnable() {
    UpdateFont();
}

void AutoLoadFontUI::OnDestroy() {
    if (token_ == 0) return;
    if (auto* listener = Zandor::EventListener::Instance()) listener->RemoveLanguageChangedEvents(token_);
    token_ = 0;
}

void AutoLoadFontUI::UpdateFont() {
    const Localization* localization = Localization::Instance();
    if (!localization || !localization->CurrentLanguageInfo()) return;
    engine::TextLabel* label = UpdateText ? UpdateText.Get() : GetComponent<engine::TextLabel>();
    if (!label) return;
    const LanguageInfo& info = *localization->CurrentLanguageInfo();
    ApplyLanguageFont(info, *label, IsOutlineText, design_);
    // The size comes from the fontSize class and not from the label's present size, so repeated
    // passes do not add up.
    if (ShouldUpdateFontSize) label->fontSize = static_cast<float>(info.GetSize(fontSize));
}

}  // namespace BoltfallGame
