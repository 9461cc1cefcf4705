/*
 * Fills the update prompt's cross-promotion button when the view loads, and on a press plays a
 * sound, reports it and opens the game's store link. The singletons are looked up at the time of
 * use and skipped when absent.
 */
#include "src/app/UpdateView.h"

#include "engine/core/FieldIO.h"
#include "src/app/RateView.h"
#include "src/app/UIManager.h"
#include "src/core/SoundSystem.h"
#include "src/services/CrossPromo.h"
#include "src/services/CrossPromoButton.h"
#include "src/services/EventsDef.h"
#include "src/services/GameInfo.h"
#include "src/services/NativeServices.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(UpdateView, "UpdateView");
ENGINE_REGISTER_METHOD(UpdateView, OnUpdateButtonPressed);
ENGINE_REGISTER_COMPONENT(VIPView, "VIPView");

void UpdateView::OnLoaded() {
    UIView::OnLoaded();
    if (!crossPromoButton) return;
    auto* promo = Zandor::CrossPromo::Instance();
    if (!promo) return;
    // A native ad in the prompt only when no overlay already covers the screen.
    UIManager* manager = UIManager::Instance();
    // Without a view manager the overlay layer counts as empty.
    const bool overlayEmpty = !manager || manager->Stack(UILayer::OVERLAY).empty();
    promo->UpdateButton(*crossPromoButton, overlayEmpty);
}

void UpdateView::OnUpdateButtonPressed() {
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(Zandor::ExSoundIDs::UI_ACCEPT);
    if (auto* tracking = Zandor::TrackingManager::Instance())
        tracking->SendEvent(Zandor::EventsDef::PRESS_UPDATEGAME_BUTTON);
    // The view's own info wins over the default; with neither, StoreLink is given an empty bundle
    // id.
    const auto info = gameInfo ? gameInfo : Zandor::GameInfo::LoadDefault();
    Zandor::NativeServices::OpenURL(RateView::StoreLink(info ? info->bundleId : std::string()));
}

}  // namespace BoltfallGame
