/*
 * Puts the product name into the explanation when the pop-up loads, and turns the first button
 * press into an authorisation request whose answer closes the view and starts ads and audio ads.
 */
#include "src/boot/ATTPopupView.h"

#include "engine/core/FieldIO.h"
#include "engine/ui/TextLabel.h"
#include "src/ads/AudioAdManager.h"
#include "src/app/Localization.h"
#include "src/boot/Boot.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ATTPopupView, "ATTPopupView");
ENGINE_REGISTER_METHOD(ATTPopupView, OnNextButtonPressed);

void ATTPopupView::OnLoaded() {
    UIView::OnLoaded();
    if (context_1)
        context_1->SetText(
            Localization::Format(Localization::GetTextWithID("UI_ATT_CONTEXT_1"), {productName}));
}

void ATTPopupView::OnNextButtonPressed() {
    // The flag stays set, so a second press cannot request again while the answer is pending.
    if (isButtonPressed) return;
    isButtonPressed = true;
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(Zandor::ExSoundIDs::UI_ACCEPT);
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::Selection);
    Zandor::Boot* boot = Zandor::Boot::Instance();
    if (!boot) {
        OnClose();
        return;
    }
    // The view may be gone when the answer comes; the ads and audio start either way.
    engine::Ref<ATTPopupView> self(this);
    boot->TriggerATTPopup([self](Zandor::AuthorizationTrackingStatus) {
        if (self) self->OnClose();
        if (Zandor::Boot* b = Zandor::Boot::Instance()) b->SetupAds();
        if (auto* audio = Zandor::AudioAdManager::Instance()) audio->Initialize();
    });
}

}  // namespace BoltfallGame
