/*
 * Plays an ad network on a simulated clock: requests are stamped with the time their answer is
 * due, and Advance, run once a frame, delivers due answers, video time and rewards. Show and Close
 * calls change the state at once and notify from inside the call. AdNetworkDriver feeds Advance
 * from the world's unscaled clock, ahead of the registered tickers. Until something calls Get
 * there is no network and the driver skips it.
 */
#include "sdk/ads/HouseAdNetwork.h"

#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sdk {

namespace {

// Owns the single network. Reset destroys it and the next Get makes another, so a reference kept
// from Get must not outlive a Reset.
std::unique_ptr<HouseAdNetwork>& Slot() {
    static std::unique_ptr<HouseAdNetwork> network;
    return network;
}

// Kept apart from the network: tickers survive HouseAdNetwork::Reset and go only with
// ClearTickers.
std::vector<std::function<void(double, double)>>& Tickers() {
    static std::vector<std::function<void(double, double)>> tickers;
    return tickers;
}

const char* FormatName(HouseAdNetwork::Format f) {
    switch (f) {
        case HouseAdNetwork::Format::Banner:
            return "Banner";
        case HouseAdNetwork::Format::Interstitial:
            return "Interstitial";
        case HouseAdNetwork::Format::Rewarded:
            return "Rewarded";
    }
    return "";
}

}  // namespace

HouseAdNetwork& HouseAdNetwork::Get() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<HouseAdNetwork>();
        engine::Log::Info("[HouseAds] desktop stand-in of the ad mediation: house ads only, made-up revenue");
    }
    return *slot;
}

void HouseAdNetwork::Reset() {
    Slot().reset();
}

// Destroying a std::thread that is still joinable ends the program, so the last background
// impression is waited for here, and so in Reset too.
HouseAdNetwork::~HouseAdNetwork() {
    JoinWorker();
}

void HouseAdNetwork::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

const AdFormatSettings& HouseAdNetwork::Of(Format f) const {
    switch (f) {
        case Format::Banner:
            return settings.banner;
        case Format::Interstitial:
            return settings.interstitial;
        case Format::Rewarded:
            break;
    }
    return settings.rewarded;
}

void HouseAdNetwork::Initialize(std::function<void()> initialized) {
    if (initialized) initCallbacks_.push_back(std::move(initialized));
}

void HouseAdNetwork::RegisterAdUnits(Format format, std::vector<std::string> units) {
    units_[static_cast<int>(format)] = std::move(units);
}

// With latency 0.5, a request at time 10 is answered by the first Advance whose time is 10.5 or
// later. A repeat while loading is counted but keeps the first unit and due time. failFirst is
// copied only while failuresOwed is negative, so changing it after a format's first request has no
// effect on that format.
void HouseAdNetwork::Request(Format f, const std::string& unit) {
    auto& s = S(f);
    if (s.failuresOwed < 0) s.failuresOwed = Of(f).failFirst;
    ++s.requests;
    if (s.loading) return;  // one answer per load, however often it is asked for
    s.loading = true;
    s.unit = unit;
    s.answerAt = now_ + Of(f).latency;
}

void HouseAdNetwork::RequestBanner(const std::string& unit) {
    Request(Format::Banner, unit);
}
void HouseAdNetwork::RequestInterstitial(const std::string& unit) {
    Request(Format::Interstitial, unit);
}
void HouseAdNetwork::RequestRewardedVideo(const std::string& unit) {
    Request(Format::Rewarded, unit);
}

// Only the change from hidden to visible counts an impression; repeating the same value counts
// none. An empty unit throws, even when hiding.
void HouseAdNetwork::SetBannerVisible(const std::string& unit, bool visible) {
    if (unit.empty()) throw std::invalid_argument("banner visibility: empty ad unit");
    const bool appears = visible && !bannerVisible_;
    bannerVisible_ = visible;
    if (appears) Impression(Format::Banner, unit);
}

void HouseAdNetwork::SetBannerAutoRefresh(const std::string&, bool) {}

// An empty unit asks about whichever interstitial is loaded.
bool HouseAdNetwork::IsInterstitialReady(const std::string& unit) const {
    const auto& s = State(Format::Interstitial);
    return s.loaded && !interstitialShowing_ && (unit.empty() || unit == s.unit);
}

void HouseAdNetwork::ShowInterstitial(const std::string& unit) {
    auto& s = S(Format::Interstitial);
    if (!s.loaded || interstitialShowing_) {
        if (notify.interstitialFailed) notify.interstitialFailed(unit, "nothing to show");
        return;
    }
    // The state changes before the notifications, so a callback that asks IsInterstitialReady
    // already gets false.
    s.loaded = false;
    interstitialShowing_ = true;
    interstitialShownAt_ = now_;
    shownUnit_ = unit;
    if (notify.interstitialShown) notify.interstitialShown(unit);
    Impression(Format::Interstitial, unit);
}

void HouseAdNetwork::ShowRewardedVideo(const std::string& unit) {
    auto& s = S(Format::Rewarded);
    if (!s.loaded || rewardedPlaying_) {
        if (notify.rewardedFailedToPlay) notify.rewardedFailedToPlay(unit, "nothing to play");
        return;
    }
    s.loaded = false;
    rewardedPlaying_ = true;
    videoPlayed_ = 0;
    videoEnded_ = false;
    rewardAt_.reset();
    rewardedUnit_ = unit;
    Impression(Format::Rewarded, unit);
}

// Shown at 10 with a closeDelay of 5, it ignores closes until the clock reads 15. With autoClose,
// Advance simply tries again each frame until this lets it through.
void HouseAdNetwork::CloseInterstitial() {
    if (!interstitialShowing_ || now_ - interstitialShownAt_ < settings.closeDelay) return;
    interstitialShowing_ = false;
    if (notify.interstitialDismissed) notify.interstitialDismissed(shownUnit_);
    // The list is copied so that a subscriber may change the registered one while being told.
    auto also = notify.interstitialDismissedAlso;
    for (auto& f : also)
        if (f) f(shownUnit_);
}

void HouseAdNetwork::CloseRewardedVideo() {
    if (!rewardedPlaying_) return;
    rewardedPlaying_ = false;
    // After the end the pending reward is kept, so it can arrive once the ad is closed.
    if (!videoEnded_) rewardAt_.reset();  // left before the end: no reward
    if (notify.rewardedClosed) notify.rewardedClosed(rewardedUnit_);
}

void HouseAdNetwork::Click(Format f) {
    const std::string unit = f == Format::Rewarded       ? rewardedUnit_
                             : f == Format::Interstitial ? shownUnit_
                                                         : S(f).unit;
    if (f == Format::Banner && notify.bannerClicked) notify.bannerClicked(unit);
    if (f == Format::Interstitial && notify.interstitialClicked) notify.interstitialClicked(unit);
    if (f == Format::Rewarded && notify.rewardedClicked) notify.rewardedClicked(unit);
}

// loading is cleared before any notification, so a callback may request the same format again.
// Advance checks each format once per pass, so that new request is answered on a later frame even
// with zero latency.
void HouseAdNetwork::Answer(Format f) {
    auto& s = S(f);
    s.loading = false;
    const auto& cfg = Of(f);
    std::string error;
    // Owed failures come first, then readiness, then chance: with failFirst 2 the first two
    // answers fail whatever the fill. A fill of 0.7 accepts draws below 0.7; a fill of 1 or more
    // draws nothing and leaves the random sequence untouched.
    if (s.failuresOwed > 0) {
        --s.failuresOwed;
        error = "set to fail";
    } else if (!cfg.ready) {
        error = "not ready";
    } else if (cfg.fill < 1.0 && std::uniform_real_distribution<double>(0, 1)(random_) >= cfg.fill) {
        error = "no fill";
    }
    engine::Log::Info(std::string("[HouseAds] ") + FormatName(f) +
                      (error.empty() ? " loaded" : " failed: " + error));
    if (!error.empty()) {
        if (f == Format::Banner && notify.bannerFailed) notify.bannerFailed(s.unit, error);
        if (f == Format::Interstitial && notify.interstitialFailed) notify.interstitialFailed(s.unit, error);
        if (f == Format::Rewarded && notify.rewardedFailedToLoad) notify.rewardedFailedToLoad(s.unit, error);
        return;
    }
    s.loaded = true;
    if (f == Format::Banner) {
        if (notify.bannerLoaded) notify.bannerLoaded(s.unit, 50.f);
        if (bannerVisible_) Impression(Format::Banner, s.unit);
    }
    if (f == Format::Interstitial && notify.interstitialLoaded) notify.interstitialLoaded(s.unit);
    if (f == Format::Rewarded && notify.rewardedLoaded) notify.rewardedLoaded(s.unit);
}

void HouseAdNetwork::Impression(Format f, const std::string& unit) {
    ++impressions_;
    ImpressionData data;
    data.adUnitName = unit;
    data.adUnitFormat = FormatName(f);
    data.currency = "USD";
    data.country = "ZZ";  // no real audience: the house network reports no country
    data.precision = "made_up";
    data.networkName = "HouseAds";
    data.networkPlacement = "house-" + unit;
    data.publisherRevenue = settings.madeUpRevenue;
    data.adGroupPriority = 0;
    if (f == Format::Interstitial && settings.backgroundImpressions && notify.impressionTrackedBackground) {
        // Assigning over a joinable std::thread ends the program, so the previous worker is joined
        // first, which blocks until its callback returns. The new one gets its own copies of the
        // callback, unit and data, and impressionTracked is not called for this impression.
        JoinWorker();
        worker_ = std::thread([cb = notify.impressionTrackedBackground, unit, data] { cb(unit, data); });
        return;
    }
    if (notify.impressionTracked) notify.impressionTracked(unit, data);
}

void HouseAdNetwork::Advance(double now, double delta) {
    now_ = now;
    if (!initCallbacks_.empty()) {
        initialized_ = true;
        // Moved out first, so an Initialize made from inside a callback waits for the next Advance
        // instead of changing the list being walked.
        auto callbacks = std::move(initCallbacks_);
        initCallbacks_.clear();
        for (auto& cb : callbacks)
            cb();
    }
    for (auto f : {Format::Banner, Format::Interstitial, Format::Rewarded}) {
        if (S(f).loading && now_ >= S(f).answerAt) Answer(f);
    }
    // Pausing stops only the video's own time; load answers and a pending reward still follow the
    // clock.
    if (rewardedPlaying_ && !videoEnded_ && !paused_) {
        videoPlayed_ += delta;
        if (videoPlayed_ >= settings.videoLength) {
            videoEnded_ = true;
            // Set before the automatic close, which therefore keeps the reward. With a delay of 0
            // and autoClose, rewardedClosed is told first and rewardReceived later in the same
            // pass. A negative delay gives no reward.
            if (settings.rewardDelay >= 0) rewardAt_ = now_ + settings.rewardDelay;
            if (settings.autoClose) CloseRewardedVideo();
        }
    }
    if (rewardAt_ && now_ >= *rewardAt_) {
        rewardAt_.reset();
        if (notify.rewardReceived) notify.rewardReceived(rewardedUnit_, "coins", 1.f);
    }
    if (interstitialShowing_ && settings.autoClose) CloseInterstitial();
}

void AdNetworkDriver::BeginFrame(engine::World& world) {
    const double now = world.clock().unscaledTime;
    const double delta = world.clock().unscaledDelta;
    if (Slot()) Slot()->Advance(now, delta);
    // This walks the live list, so a tick must not add or clear tickers.
    for (auto& tick : Tickers())
        tick(now, delta);
}

void AdNetworkDriver::AddTicker(std::function<void(double, double)> tick) {
    Tickers().push_back(std::move(tick));
}
void AdNetworkDriver::ClearTickers() {
    Tickers().clear();
}

}  // namespace sdk
