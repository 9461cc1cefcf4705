#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/System.h"
#include "sdk/ads/AdNetworkSettings.h"

namespace sdk {

// What an impression carries: the mediation's description of the ad that was seen.
struct ImpressionData {
    std::string adUnitName, adUnitFormat, currency, country, precision, networkName, networkPlacement;
    std::optional<double> publisherRevenue;
    std::optional<std::int32_t> adGroupPriority;
};

// The desktop stand-in of the ad mediation service. It fills every request with a house ad of
// the maker's own games, after the latency and with the fill rate and failures of its settings,
// and answers through the notifications below, always on the main thread between frames, except
// impressionTrackedBackground, which comes from a worker thread.
//
// Per format: idle --Request--> loading --(latency)--> loaded | failed --> idle
//   interstitial: loaded --Show--> showing --Close (not before closeDelay)--> idle (dismissed)
//   rewarded:     loaded --Show--> playing (videoLength, paused while the app is) --> ended
//                 --Close--> idle (closed); reward rewardDelay after the end, closed early: none
// A shown ad is used up: the next one needs a new request.
class HouseAdNetwork {
  public:
    enum class Format { Banner, Interstitial, Rewarded };

    struct Notifications {
        std::function<void(const std::string& unit, float height)> bannerLoaded;
        std::function<void(const std::string& unit, const std::string& error)> bannerFailed;
        std::function<void(const std::string& unit)> bannerClicked;
        std::function<void(const std::string& unit)> interstitialLoaded;
        std::function<void(const std::string& unit, const std::string& error)> interstitialFailed;
        std::function<void(const std::string&unit)> interstitialDismissed, interstitialExpired,
            interstitialShown, interstitialClicked;
        std::function<void(const std::string& unit)> rewardedLoaded;
        std::function<void(const std::string&unit, const std::string&error)> rewardedFailedToLoad,
            rewardedFailedToPlay;
        std::function<void(const std::string&unit)> rewardedClosed, rewardedExpired, rewardedClicked;
        std::function<void(const std::string& unit, const std::string& label, float amount)> rewardReceived;
        std::function<void(const std::string&unit, const ImpressionData&data)> impressionTracked,
            impressionTrackedBackground;
        // Further subscribers of the dismissal (the audio ads follow interstitials).
        std::vector<std::function<void(const std::string& unit)>> interstitialDismissedAlso;
    };

    static HouseAdNetwork& Get();
    // A fresh network with default settings (tests, and a new run).
    static void Reset();
    ~HouseAdNetwork();

    AdNetworkSettings settings;
    Notifications notify;

    // Starts the service; `initialized` is told once, on the next frame (a second call before then
    // adds its callback to the same start, one after it is told at once on the next frame too).
    void Initialize(std::function<void()> initialized);
    bool initialized() const { return initialized_; }

    void RegisterAdUnits(Format format, std::vector<std::string> units);
    void RequestBanner(const std::string& unit);
    void SetBannerVisible(const std::string& unit, bool visible);
    void SetBannerAutoRefresh(const std::string& unit, bool enabled);
    void RequestInterstitial(const std::string& unit);
    bool IsInterstitialReady(const std::string& unit) const;
    void ShowInterstitial(const std::string& unit);
    void RequestRewardedVideo(const std::string& unit);
    void ShowRewardedVideo(const std::string& unit);

    // The player's side (the house-ad views, or a test): close buttons and taps. A close before
    // the ad may be closed is ignored for interstitials; a rewarded video closed early earns nothing.
    void CloseInterstitial();
    void CloseRewardedVideo();
    void Click(Format format);
    void SetPaused(bool paused) { paused_ = paused; }

    // Moves the network's clock to `now` (seconds) and delivers what is due. Driven once a frame.
    void Advance(double now, double delta);

    // --- for the views and tests ---
    struct FormatState {
        int requests = 0;
        bool loading = false;
        double answerAt = 0;
        bool loaded = false;
        std::string unit;
        int failuresOwed = -1;  // taken from the settings at the first request
    };
    const FormatState& State(Format f) const { return formats_[static_cast<int>(f)]; }
    bool bannerVisible() const { return bannerVisible_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    double interstitialShownFor() const { return interstitialShowing_ ? now_ - interstitialShownAt_ : 0; }
    bool rewardedPlaying() const { return rewardedPlaying_; }
    // Seconds of video left (0 once it ended).
    double rewardedRemaining() const {
        return rewardedPlaying_ ? std::max(0.0, settings.videoLength - videoPlayed_) : 0;
    }
    int impressions() const { return impressions_; }

  private:
    FormatState& S(Format f) { return formats_[static_cast<int>(f)]; }
    const AdFormatSettings& Of(Format f) const;
    void Request(Format f, const std::string& unit);
    void Answer(Format f);
    void Impression(Format f, const std::string& unit);
    void JoinWorker();

    FormatState formats_[3];
    std::vector<std::string> units_[3];
    std::mt19937 random_{20261223};
    double now_ = 0;
    bool paused_ = false;
    bool bannerVisible_ = false;
    bool interstitialShowing_ = false;
    double interstitialShownAt_ = 0;
    std::string shownUnit_;
    bool rewardedPlaying_ = false;
    double videoPlayed_ = 0;
    bool videoEnded_ = false;
    std::optional<double> rewardAt_;
    std::string rewardedUnit_;
    int impressions_ = 0;
    std::thread worker_;
    bool initialized_ = false;
    std::vector<std::function<void()>> initCallbacks_;
};

// Advances the stand-in networks once a frame, at its start, on the world's unscaled clock.
class AdNetworkDriver : public engine::System {
  public:
    void BeginFrame(engine::World& world) override;
    // Each stand-in that wants the frame registers here (the audio-ad service, the ad guard).
    static void AddTicker(std::function<void(double now, double delta)> tick);
    static void ClearTickers();
};

}  // namespace sdk
