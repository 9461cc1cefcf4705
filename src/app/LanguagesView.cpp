/*
 * Builds the language list from the data and handles a choice. Each button carries its language
 * code as its object's name, and a press hands that name to Localization. The completion callback
 * then notifies the labels and closes the list.
 */
#include "src/app/LanguagesView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/TextLabel.h"
#include "src/app/CustomizeButton.h"
#include "src/app/LanguageData.h"
#include "src/app/Localization.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(LanguagesView, "LanguagesView");

void LanguagesView::OnLoaded() {
    UIView::OnLoaded();
    if (!languageData || !btnTemplate || !Content) return;
    auto* localization = Localization::Instance();
    const std::string current = localization ? localization->CurrentLanguage() : std::string();
    engine::Ref<LanguagesView> self(this);
    for (const LanguageInfo& info : languageData->infos) {
        engine::GameObject* o = world().Instantiate(*btnTemplate, &Content->gameObject().transform());
        auto* button = o ? o->GetComponent<CustomizeButton>() : nullptr;
        if (!button) {
            // A template without a CustomizeButton cannot be pressed, so its copy is removed
            // rather than left in the list.
            if (o) world().Destroy(o);
            continue;
        }
        // Both states get the same flag.
        if (info.languageSprite) button->statusIcon = {info.languageSprite, info.languageSprite};
        // OnButtonPressed reads the code back from this name, so it must stay exactly the record's
        // Name.
        o->SetName(info.Name);
        // Flags are optional data: the button also names its language in that language (shaped,
        // since right-to-left names arrive in reading order).
        if (auto* label = o->GetComponentInChildren<engine::TextLabel>())
            label->SetText(engine::ArabicShaper::Shape(info.nativeName));
        button->pressedAction = [self](CustomizeButton& pressed) {
            if (self) self->OnButtonPressed(pressed);
        };
        button->SetEnable(info.Name == current);
    }
}

void LanguagesView::OnButtonPressed(CustomizeButton& button) {
    if (button.Enabled()) return;  // the current language
    auto* localization = Localization::Instance();
    if (!localization) return;
    engine::Ref<LanguagesView> self(this);
    localization->LoadLanguage(button.gameObject().name(), false, [self] {
        // Runs once the load has ended, so labels that refresh read the new table. It comes before
        // the check of self because the labels need the news even if the list has gone meanwhile.
        if (auto* events = Zandor::EventListener::Instance()) events->DispatchLanguageChanged();
        if (!self) return;
        if (auto* manager = UIManager::Instance()) manager->PopView(UILayer::FOREGROUND, nullptr);
    });
}

}  // namespace BoltfallGame
