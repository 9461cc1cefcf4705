#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/core/BoolEvent.h"
#include "src/core/SingletonPersistent.h"
#include "src/core/records/AdsFrequencyDef.h"

namespace Zandor {

// The game's one door to advertising: banner, interstitials and rewarded videos through the
// mediation service, with the game's rules on top (first-request delays, retries and the long
// pause, interstitial spacing, rewarded outcomes) and the tracking events of every load, click,
// close and impression. Views call the operations below and never the service.
//
// Per format: not set up -> set up -> waiting (delayed reload) -> requested -> loaded | failed
// (failed: waiting again, RetryTime or, after too many failures in a row, WaitingTime).
//   interstitial: ready -> showing -> dismissed | expired | failed -> waiting Interstitial s
//   rewarded: ready -> showing -> closed | failed to play | expired
//             -> settled (reward reported, or none within DELAY_AFTER_INTERRUPT_TIMER) -> requested
// isAdsTurnedOff blocks banner display, interstitials and the first banner and interstitial
// requests; retries and rewarded videos go on.
class AdMediation : public Utilities::SingletonPersistent<AdMediation> {
  public:
    static constexpr float DELAY_AFTER_INTERRUPT_TIMER = 3.0f;
    static constexpr const char* VEXO_LTV = "VEXO_LTV";
    // Largest timing (seconds) and retry count taken from the configuration.
    static constexpr std::int32_t kMaxAdSeconds = 86400;
    static constexpr std::int32_t kMaxAdRetries = 1000;
    using Callback = std::function<void()>;

    // Template data.
    std::vector<std::string> androidBannerAdUnit{"house-banner"};
    std::vector<std::string> androidInterstitialAdUnit{"house-interstitial"};
    std::vector<std::string> androidRVAdUnit{"house-rewarded"};
    std::vector<std::string> iOSBannerAdUnit, iOSInterstitialAdUnit, iOSRVAdUnit;
    std::shared_ptr<BoolEvent> LoadingEvent;
    // The application identifier sent with impressions (from the game's settings).
    std::string bundleId;
    // Told when an impression has been counted into the lifetime value (the boot marks it dirty).
    Callback MarkDirtyLTV;
    std::function<void(bool)> RewardedVideoStatusChange;

    AdsFrequencyDef AdsFrequency;

    template <class V>
    void Reflect(V& v) {
        v("androidBannerAdUnit", androidBannerAdUnit);
        v("androidInterstitialAdUnit", androidInterstitialAdUnit);
        v("androidRVAdUnit", androidRVAdUnit);
        v("iOSBannerAdUnit", iOSBannerAdUnit);
        v("iOSInterstitialAdUnit", iOSInterstitialAdUnit);
        v("iOSRVAdUnit", iOSRVAdUnit);
        v("LoadingEvent", LoadingEvent);
    }

    bool IsInitialized() const { return _isInitialized; }
    void Initialize();

    void ShowBanner();
    void HideBanner();
    void TurnOffAds();
    void TurnOnAds();
    void DisableBannerRefresh(bool isDisable);

    bool IsInterstitialReady() const {
        return isInterstitialReady && !isAdsTurnedOff && !isShowingInterstitial;
    }
    bool ShowInterstitial(Callback callbackClosed);

    bool IsRewardedVideoReady() const { return isRewardedVideoReady; }
    void ShowRewardedVideo(std::function<void(bool)> rewardedCallback, Callback closedCallback);
    // Callbacks are compared by the id given here; registering an id twice keeps one entry.
    void RegisterRewardedLoadedCallback(const std::string& id, Callback callback);
    void UnRegisterRewardedLoadedCallback(const std::string& id);

    // An absent record is ignored; see the .cpp for the replacements of zero values and the
    // refusal of negative and absurd ones.
    void SetAdsFrequency(const std::optional<AdsFrequencyDef>& def);

    static float GetVexoLTV();
    static void AddVexoLTV(float value);

    // --- state, for views, the debug view and tests ---
    bool isAdsTurnedOff = false;
    bool shouldShowBanner = false;
    bool isBannerLoaded = false;
    bool isShowingInterstitial = false;
    bool isRewardedVideoShowing = false;
    int bannerRetryCount = 0, interstitalRetryCount = 0, rewardedRetryCount = 0;
    int banCount = 0, intCount = 0, rvCount = 0;

  protected:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    using Format = sdk::HouseAdNetwork::Format;
    sdk::HouseAdNetwork& Sdk() const { return sdk::HouseAdNetwork::Get(); }
    void SetupBanner();
    void SetupInterstitial();
    void SetupRewardedVideo();
    void StartReload(Format format, float time);
    engine::Routine DelayedReload(Format format, float time);
    void Request(Format format);
    void RestartRequestTimer(Format format);
    std::string SecondsSinceRequest(Format format) const;
    float NextRetryDelay(Format format);
    engine::Routine WaitInterstitial();
    engine::Routine WaitRewardedVideo();
    void OnImpression(const std::string& adUnit, const sdk::ImpressionData& data);
    static void Track(const std::string& name, std::optional<std::string> value = std::nullopt,
                      std::optional<std::string> level = std::nullopt);
    static const std::string& First(const std::vector<std::string>& units);

    std::vector<std::string> _bannerAdUnits, _interstitialAdUnits, _rewardedVideoAdUnits;
    std::string _loadedBannerAdUnit, _loadedInterstitialAdUnit, _loadedRVAdUnit;
    bool _isInitialized = false;
    double banReqTimer = 0, intReqTimer = 0, rvReqTimer = 0;
    int lastBanCount = -1, lastIntCount = -1, lastRVCount = -1;
    bool isAppPaused = false;
    bool isBannerSetup = false;
    Callback InterstitialClosedCallback;
    bool isInterstitialSetup = false, isInterstitialReady = false;
    engine::RoutineHandle waitingInterstitial;
    bool isRewardedVideoSetup = false, isRewardedVideoReady = false;
    bool isRewardedCallbackReturn = false, isRewardedFailedToDisplay = false;
    std::vector<std::pair<std::string, Callback>> rewardedVideoLoadedCallback;
    std::function<void(bool)> rewardedVideoCallback;
    Callback rewardedVideoClosedCallback;
    engine::RoutineHandle waitingRewardedVideo;

    // Impressions delivered on the service's own thread wait here for the next frame.
    struct Pending {
        std::string adUnit;
        sdk::ImpressionData data;
    };
    struct Inbox {
        std::mutex mutex;
        std::vector<Pending> pending;
    };
    std::shared_ptr<Inbox> background_ = std::make_shared<Inbox>();
};

}  // namespace Zandor
