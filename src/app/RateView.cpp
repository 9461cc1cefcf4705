/*
 * Answers a press on the rating button: it plays the accept sound, reports the press to tracking,
 * then opens the store page built from the game's bundle identifier.
 */
#include "src/app/RateView.h"

#include "engine/core/FieldIO.h"
#include "src/core/SoundSystem.h"
#include "src/services/EventsDef.h"
#include "src/services/GameInfo.h"
#include "src/services/NativeServices.h"
#include "src/services/TrackingManager.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(RateView, "RateView");
ENGINE_REGISTER_METHOD(RateView, OnRatingButtonPressed);

std::string RateView::StoreLink(const std::string& bundleId) {
    return "market://details?id=" + bundleId;
}

void RateView::OnRatingButtonPressed() {
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sound->PlaySFX(Zandor::ExSoundIDs::UI_ACCEPT);
    // The tracking manager has to exist at this point, while a missing sound system only makes the
    // press silent.
    Zandor::TrackingManager::Instance()->SendEvent(Zandor::EventsDef::PRESS_RATING);
    const auto info = Zandor::GameInfo::LoadDefault();
    Zandor::NativeServices::OpenURL(StoreLink(info ? info->bundleId : std::string()));
}

}  // namespace BoltfallGame
