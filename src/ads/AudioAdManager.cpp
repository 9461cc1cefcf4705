/*
 * Turns interstitial dismissals into audio ads. Initialize starts the spacing clock, makes the
 * logo unit and hooks the ad network's dismissal list; a dismissal then passes through
 * ShowAudioAds and CheckShowAds to ShowRoutine, which calls ShowBanner once an ad is available.
 * The unit's callbacks send the tracking events and share banReqTimer and banCount.
 */
#include "src/ads/AudioAdManager.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "sdk/ads/AudioAdService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/core/Logger.h"
#include "src/services/TrackingManager.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(AudioAdManager, "AudioAdManager");

namespace {
double Now() {
    return engine::Time::realtimeSinceStartup();
}
void Track(const std::string& name, std::optional<std::string> value = std::nullopt,
           std::optional<std::string> level = std::nullopt) {
    if (auto* tracking = TrackingManager::Instance())
        tracking->SendEvent(name, std::move(value), std::move(level));
}
}  // namespace

void AudioAdManager::OnStart() {
    if (IsInitializeAtStart) Initialize();
}

void AudioAdManager::Initialize() {
    auto& service = sdk::AudioAdService::Get();
    if (service.IsInitialized()) return;
    startTimer = Now();
    service.SetTestMode(testMode);
    if (!YOUR_APP_KEY.empty() && !IOS_APPSTORE_ID.empty()) service.Initialize(YOUR_APP_KEY, IOS_APPSTORE_ID);
    CreateBannerRequest();
    // Initialize can get this far again while the service is still uninitialised, for example with
    // an empty key; the flag keeps one dismissal from being handled twice.
    if (!hooked_) {
        hooked_ = true;
        sdk::HouseAdNetwork::Get().notify.interstitialDismissedAlso.push_back(
            [self = engine::Ref<AudioAdManager>(this)](const std::string& unit) {
                if (auto* m = self.Get()) m->ShowAudioAds(unit);
            });
    }
}

void AudioAdManager::CreateBannerRequest() {
    auto& unit = sdk::AudioAdService::Get().CreateAudioLogoUnit();
    unit.fadeOthers = true;
    unit.fadeFactor = 0.1f;
    unit.buttonX = 40;
    unit.buttonY = 220;
    unit.buttonSize = 64;
    unit.availabilityChanged = [this](bool available) {
        engine::Log::Info(std::string("BannerOnAvailabilityChanged Callback ") +
                          (available ? "True" : "False"));
        banReqTimer = Now();
    };
    unit.shown = [this] {
        engine::Log::Info("BannerOnShow Callback");
        // Only the seconds part is sent: a show 75.4 s after the last availability change reports
        // 15.
        const auto seconds = static_cast<long long>(std::floor(std::max(0.0, Now() - banReqTimer))) % 60;
        Track("impression_AuryxAds", std::to_string(seconds), std::to_string(banCount));
        ++banCount;
    };
    unit.clicked = [] {
        engine::Log::Info("BannerOnClick Callback");
        Track("clicked_AuryxAds");
    };
    unit.closed = [] {
        engine::Log::Info("BannerOnClose Callback");
        Track("closed_AuryxAds");
    };
    unit.rewarded = [] { Track("rewarded_AuryxAds"); };
    unit.popUp = false;
    banCount = 0;
}

void AudioAdManager::SetDelayTimer(float seconds) {
    if (seconds == 0) return;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0 && seconds <= kMaxDelaySeconds)) {
        Logger::Error("audioAdsTimer = " + Logger::ToText(seconds) + " refused (0 to 86400 s); keeping " +
                          Logger::ToText(delayTimer),
                      "[AudioAds]");
        return;
    }
    delayTimer = seconds;
}

void AudioAdManager::ShowAudioAds(const std::string&) {
    CheckShowAds();
}

void AudioAdManager::CheckShowAds() {
    // Initialize also sets startTimer, so the first ad waits as well: with 30 s and a start at 10,
    // a dismissal at 35 is ignored and one at 41 goes on.
    if (Now() - startTimer < delayTimer) return;
    // Stamped when the attempt begins, so an attempt that finds no ad still uses up the interval.
    startTimer = Now();
    StartRoutine(ShowRoutine());
}

engine::Routine AudioAdManager::ShowRoutine() {
    // The first check has no wait before it and the twentieth comes after about 1.9 s; after that
    // the routine gives up until a later dismissal.
    for (int i = 0; i < SHOW_ATTEMPTS; ++i) {
        if (sdk::AudioAdService::Get().IsAdAvailable()) {
            ShowBanner();
            co_return;
        }
        co_await engine::WaitRealtime(SHOW_ATTEMPT_INTERVAL);
    }
}

void AudioAdManager::ShowBanner() {
    isMuteEnabled = false;
    auto& service = sdk::AudioAdService::Get();
    service.unit().muted = false;
    service.Show();
}

void AudioAdManager::SetMuteEnabled(bool flag) {
    isMuteEnabled = flag;
    auto& service = sdk::AudioAdService::Get();
    // Before CreateBannerRequest there may be no unit to mute. A mute lasts until the next
    // ShowBanner, which clears it.
    if (service.HasUnit()) service.unit().muted = flag;
}

void AudioAdManager::OnApplicationPause(bool paused) {
    sdk::AudioAdService::Get().SetPaused(paused);
}

}  // namespace Zandor
