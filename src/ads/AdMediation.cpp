/*
 * Loads, retries, shows and reports banner, interstitial and rewarded video ads through the
 * service object that Sdk() returns. Initialize registers the ad units and installs notification
 * handlers, which then drive the flow: a load sets a ready flag, a failed load schedules another
 * Request, and a close clears a showing flag. For the two full-screen formats a per-frame routine
 * waits on that flag, runs the caller's callbacks and asks for the next ad. Impressions arrive
 * directly or through a locked queue that OnUpdate drains; both end in OnImpression, which also
 * adds the revenue to the stored lifetime value. The first-load delays are read during Initialize,
 * so SetAdsFrequency affects them only when it is called earlier.
 */
#include "src/ads/AdMediation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/records/JsonRecord.h"
#include "src/ads/TrackingImpressionEvent.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/services/DeviceInfo.h"
#include "src/services/TrackingManager.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(AdMediation, "AdMediation");

namespace {
constexpr const char* TAG_MEDIATION = "[Vexo Mediation]";
constexpr const char* TAG_BANNER = "[Vexo Mediation Banner]";
constexpr const char* TAG_INTERSTITIAL = "[Vexo Mediation Interstitial]";
constexpr const char* TAG_REWARDED = "[Vexo Mediation Rewarded Video]";

// Request timers measure from the first request after an impression on the unscaled clock, which
// a change of the wall clock cannot move.
double Now() {
    return engine::Time::realtimeSinceStartup();
}
}  // namespace

// Returns a reference, so an empty list needs a string that outlives the call. Requests use just
// this first unit, although Initialize registers the whole list.
const std::string& AdMediation::First(const std::vector<std::string>& units) {
    static const std::string none;
    return units.empty() ? none : units.front();
}

// Static, because handlers that capture nothing, such as bannerClicked, call it. Without a
// tracking manager the event is dropped.
void AdMediation::Track(const std::string& name, std::optional<std::string> value,
                        std::optional<std::string> level) {
    if (auto* tracking = TrackingManager::Instance())
        tracking->SendEvent(name, std::move(value), std::move(level));
}

// ---- initialisation ----

void AdMediation::Initialize() {
    // A second call would reset the impression counts and register the units again.
    if (_isInitialized) return;
    _bannerAdUnits = androidBannerAdUnit;
    _interstitialAdUnits = androidInterstitialAdUnit;
    _rewardedVideoAdUnits = androidRVAdUnit;
    auto& sdk = Sdk();
    sdk.RegisterAdUnits(Format::Banner, _bannerAdUnits);
    sdk.RegisterAdUnits(Format::Interstitial, _interstitialAdUnits);
    sdk.RegisterAdUnits(Format::Rewarded, _rewardedVideoAdUnits);
    // The last counts start below the counts, so the first request of each format starts its
    // timer. This has to precede the setup calls, which may request an ad at once.
    lastBanCount = lastIntCount = lastRVCount = -1;
    banCount = intCount = rvCount = 0;
    SetupBanner();
    SetupInterstitial();
    SetupRewardedVideo();
    sdk.notify.impressionTracked = [this](const std::string& unit, const sdk::ImpressionData& data) {
        OnImpression(unit, data);
    };
    // The background variant arrives on the service's thread: it only queues, under the inbox's
    // lock, and OnUpdate handles the queue on the main thread. The inbox outlives this component.
    sdk.notify.impressionTrackedBackground = [inbox = background_](const std::string& unit,
                                                                   const sdk::ImpressionData& data) {
        std::lock_guard lock(inbox->mutex);
        // At most 256 impressions wait between two updates and further ones are dropped, so the
        // queue stays bounded while OnUpdate is not running.
        if (inbox->pending.size() < 256) inbox->pending.push_back({unit, data});
    };
    _isInitialized = true;
}

void AdMediation::OnUpdate() {
    // The queue is swapped out under the lock and handled after its release, so the service's
    // thread does not wait while events are sent. Arrival order is kept.
    std::vector<Pending> pending;
    {
        std::lock_guard lock(background_->mutex);
        pending.swap(background_->pending);
    }
    for (auto& p : pending)
        OnImpression(p.adUnit, p.data);
}

void AdMediation::OnDestroy() {
    // The handlers capture this, so they must be gone before the component is. Without Initialize
    // none were installed.
    if (_isInitialized) Sdk().notify = {};
}

// The routine's handle is not kept, so nothing in this class can cancel a reload started here; it
// runs on to its Request.
void AdMediation::StartReload(Format format, float time) {
    StartRoutine(DelayedReload(format, time));
}

engine::Routine AdMediation::DelayedReload(Format format, float time) {
    co_await engine::WaitSeconds(time);
    // Only a pause still in force when the wait ends matters: the request is then held until the
    // resume plus DELAY_AFTER_INTERRUPT_TIMER seconds. A pause that began and ended during the
    // wait adds nothing.
    const bool wasPaused = isAppPaused;
    while (isAppPaused)
        co_await engine::NextFrame{};
    if (wasPaused) co_await engine::WaitSeconds(DELAY_AFTER_INTERRUPT_TIMER);
    Request(format);
}

void AdMediation::RestartRequestTimer(Format format) {
    // References select the format's own fields, so the update below is written once for all three
    // formats.
    int& count = format == Format::Banner ? banCount : format == Format::Interstitial ? intCount : rvCount;
    int& last = format == Format::Banner         ? lastBanCount
                : format == Format::Interstitial ? lastIntCount
                                                 : lastRVCount;
    double& timer = format == Format::Banner         ? banReqTimer
                    : format == Format::Interstitial ? intReqTimer
                                                     : rvReqTimer;
    // Retries keep the running timer; only an impression since the last start restarts it. With
    // count 0 and last -1 the first request starts it and sets last to 0. A retry finds 0 > 0
    // false. After an impression count is 1, and the next request starts it again.
    if (count > last) {
        last = count;
        timer = Now();
    }
}

// The seconds component (0 to 59) of the time since the format's request timer, as the
// dashboards have always received it.
std::string AdMediation::SecondsSinceRequest(Format format) const {
    const double timer = format == Format::Banner         ? banReqTimer
                         : format == Format::Interstitial ? intReqTimer
                                                          : rvReqTimer;
    // Clamped at zero, then whole seconds modulo 60: 75.9 s becomes 75 and is sent as "15".
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, Now() - timer)));
    return std::to_string(whole % 60);
}

void AdMediation::Request(Format format) {
    // Comes before the switch, so the interstitial's early return below still goes through the
    // timer update.
    RestartRequestTimer(format);
    auto& sdk = Sdk();
    switch (format) {
        case Format::Banner:
            sdk.RequestBanner(First(_bannerAdUnits));
            break;
        case Format::Interstitial:
            Logger::Important("[Vexo Mediation]Request Load Interstitial");
            // A loaded interstitial is still waiting to be shown, so a reload that fires now has
            // nothing to fetch.
            if (isInterstitialReady) return;
            sdk.RequestInterstitial(First(_interstitialAdUnits));
            break;
        case Format::Rewarded:
            sdk.RequestRewardedVideo(First(_rewardedVideoAdUnits));
            break;
    }
}

// The banner pauses once its count reaches NumOfRetry, the other formats once it passes it.
float AdMediation::NextRetryDelay(Format format) {
    int& count = format == Format::Banner         ? bannerRetryCount
                 : format == Format::Interstitial ? interstitalRetryCount
                                                  : rewardedRetryCount;
    ++count;
    // With NumOfRetry 3, RetryTime 10 and WaitingTime 300, successive banner failures give 10, 10,
    // 300, and the other formats 10, 10, 10, 300. The pause resets the count, so the pattern then
    // repeats.
    const bool pause =
        format == Format::Banner ? count >= AdsFrequency.NumOfRetry : count > AdsFrequency.NumOfRetry;
    if (!pause) return static_cast<float>(AdsFrequency.RetryTime);
    count = 0;
    return static_cast<float>(AdsFrequency.WaitingTime);
}

// ---- banner ----

void AdMediation::SetupBanner() {
    if (isBannerSetup) return;
    isBannerSetup = true;
    auto& n = Sdk().notify;
    // Runs for each banner load and settles visibility explicitly. The loaded flag and the unit
    // are set first, because ShowBanner and HideBanner do not reach the service without them.
    n.bannerLoaded = [this](const std::string& unit, float height) {
        Track("loaded_banner", SecondsSinceRequest(Format::Banner), std::to_string(banCount));
        Logger::Important("Banner Load with height: " + Logger::ToText(height), TAG_MEDIATION);
        isBannerLoaded = true;
        // The unit may come in empty; later visibility calls need a name, so the first configured
        // unit stands in.
        _loadedBannerAdUnit = unit.empty() ? First(_bannerAdUnits) : unit;
        if (!shouldShowBanner || isAppPaused) {
            // HideBanner clears the wish to show, so the wish is saved around the call.
            const bool want = shouldShowBanner;
            HideBanner();
            shouldShowBanner = want;  // a pause hides it for now; the resume shows it again
        } else {
            ShowBanner();
        }
    };
    n.bannerFailed = [this](const std::string&, const std::string& error) {
        Logger::Error(error, TAG_BANNER);
        // NextRetryDelay advances the failure count, so it must be called exactly once per
        // failure.
        StartReload(Format::Banner, NextRetryDelay(Format::Banner));
    };
    n.bannerClicked = [](const std::string& unit) {
        Logger::Important("Banner Clicked", TAG_MEDIATION);
        Track("clicked_banner", unit);
    };
    // The handlers above are installed even with ads off, so that TurnOnAds can request a banner
    // later and have its load handled.
    if (isAdsTurnedOff) return;
    if (AdsFrequency.DelayLoadBanner != 0)
        StartReload(Format::Banner, static_cast<float>(AdsFrequency.DelayLoadBanner));
    else
        Request(Format::Banner);
}

void AdMediation::ShowBanner() {
    if (isAdsTurnedOff) return;
    // When the banner cannot be shown yet, only the wish is recorded below; bannerLoaded or the
    // resume from a pause then calls this method again. With ads turned off not even the wish is
    // kept.
    if (_isInitialized && isBannerLoaded && !isAppPaused) {
        try {
            Sdk().SetBannerVisible(_loadedBannerAdUnit, true);
        } catch (const std::exception& e) {
            Logger::Important(e.what());
        }
    }
    shouldShowBanner = true;
}

void AdMediation::HideBanner() {
    // Cleared before the early return, so a banner that finishes loading later stays hidden.
    shouldShowBanner = false;
    if (!isBannerLoaded || _loadedBannerAdUnit.empty()) return;
    try {
        Sdk().SetBannerVisible(_loadedBannerAdUnit, false);
    } catch (const std::exception& e) {
        Logger::Important(e.what());
    }
}

void AdMediation::TurnOffAds() {
    // Hiding also clears the wish to show, so neither a later load nor a resume brings the banner
    // back. Rewarded videos do not look at isAdsTurnedOff and stay available.
    HideBanner();
    isAdsTurnedOff = true;
}

void AdMediation::TurnOnAds() {
    isAdsTurnedOff = false;
    // ShowBanner checks isAdsTurnedOff, which is why the flag is cleared first. It also restores
    // the wish that TurnOffAds removed.
    if (isBannerLoaded)
        ShowBanner();
    else
        Request(Format::Banner);
}

void AdMediation::DisableBannerRefresh(bool isDisable) {
    // The service's flag means enabled, hence the inversion. A call before Initialize is ignored
    // and not remembered.
    if (_isInitialized) Sdk().SetBannerAutoRefresh(First(_bannerAdUnits), !isDisable);
}

void AdMediation::OnApplicationPause(bool paused) {
    // Set before anything else, since ShowBanner refuses to show while it is true and the resume
    // branch below relies on it being false. DelayedReload polls it too.
    isAppPaused = paused;
    Sdk().SetPaused(paused);
    if (paused) {
        // Calls the service directly instead of HideBanner, which would clear shouldShowBanner and
        // leave the resume with nothing to restore.
        if (shouldShowBanner && _isInitialized && isBannerLoaded) {
            try {
                Sdk().SetBannerVisible(_loadedBannerAdUnit, false);
            } catch (const std::exception& e) {
                Logger::Important(e.what());
            }
        }
    } else if (shouldShowBanner) {
        ShowBanner();
    }
}

// ---- interstitial ----

void AdMediation::SetupInterstitial() {
    if (isInterstitialSetup) return;
    isInterstitialSetup = true;
    auto& n = Sdk().notify;
    n.interstitialLoaded = [this](const std::string& unit) {
        Track("loaded_interstitial", SecondsSinceRequest(Format::Interstitial), std::to_string(intCount));
        Logger::Important("Ad loaded at " + unit, TAG_INTERSTITIAL);
        isInterstitialReady = true;
        _loadedInterstitialAdUnit = unit.empty() ? First(_interstitialAdUnits) : unit;
    };
    n.interstitialFailed = [this](const std::string& unit, const std::string& error) {
        Logger::Error(unit + " - " + error, TAG_INTERSTITIAL);
        // A failure during a show ends it here. The waiting routine is stopped, because it would
        // see the flag down and schedule a reload of its own besides the one below. The stored
        // callback is emptied before it is called, so it runs once and may itself start something
        // new.
        if (isShowingInterstitial) {
            isShowingInterstitial = false;
            StopRoutine(waitingInterstitial);
            waitingInterstitial = {};
            if (auto cb = std::exchange(InterstitialClosedCallback, nullptr)) cb();
        }
        StartReload(Format::Interstitial, NextRetryDelay(Format::Interstitial));
    };
    n.interstitialDismissed = [this](const std::string&) {
        Track("closed_interstitial");
        Logger::Important("[Vexo Mediation]InterstitialAdClosed");
        // Lowering the flag is enough: WaitInterstitial sees it, runs the closed callback and
        // schedules the next load.
        isShowingInterstitial = false;
    };
    n.interstitialShown = [](const std::string&) {
        Logger::Important("Interstitial Ad Showed", TAG_INTERSTITIAL);
    };
    n.interstitialExpired = [this](const std::string& unit) {
        Logger::Error(unit + " is expired", TAG_INTERSTITIAL);
        isShowingInterstitial = false;
        // An expired ad cannot be shown, and leaving this set would make Request return before
        // asking for a new one. The reload waits the normal Interstitial interval and does not
        // count as a failure.
        isInterstitialReady = false;
        StartReload(Format::Interstitial, static_cast<float>(AdsFrequency.Interstitial));
    };
    n.interstitialClicked = [](const std::string& unit) { Track("clicked_interstitial", unit); };
    if (isAdsTurnedOff) return;
    if (AdsFrequency.DelayLoadInt != 0)
        StartReload(Format::Interstitial, static_cast<float>(AdsFrequency.DelayLoadInt));
    else
        Request(Format::Interstitial);
}

// Returns true once a show was handed to the service. With ads off, before Initialize or with no
// ad ready, the callback runs at once and the result is false, so the caller's flow continues.
// While another interstitial is showing, the result is false and the new callback is not run.
bool AdMediation::ShowInterstitial(Callback callbackClosed) {
    if (isShowingInterstitial) return false;
    if (!isAdsTurnedOff && _isInitialized) {
        const bool ready = Sdk().IsInterstitialReady(_loadedInterstitialAdUnit);
        Logger::Important("Show Interstitial at " + _loadedInterstitialAdUnit +
                              " with status: " + (ready ? "True" : "False"),
                          TAG_INTERSTITIAL);
        // Both the flag kept here and the service's own answer must agree, as the notifications
        // alone may lag behind the service.
        if (isInterstitialReady && ready) {
            isInterstitialReady = false;
            // Starting a show ends the current series of failures, so counting toward the long
            // pause begins again from zero.
            interstitalRetryCount = 0;
            InterstitialClosedCallback = std::move(callbackClosed);
            isShowingInterstitial = true;
            // The previous routine may still be in its reload delay. Stopping it drops that
            // reload, which the new routine replaces with its own after this show. The flag and
            // callback are set before the service call because interstitialFailed may run inside
            // it.
            StopRoutine(waitingInterstitial);
            Sdk().ShowInterstitial(_loadedInterstitialAdUnit);
            // The service may answer the show with a failure at once, which ends the showing.
            if (isShowingInterstitial) waitingInterstitial = StartRoutine(WaitInterstitial());
            // Also reached when the service refused at once; the closed callback has then already
            // run from interstitialFailed.
            return true;
        }
    }
    if (callbackClosed) callbackClosed();
    return false;
}

engine::Routine AdMediation::WaitInterstitial() {
    while (isShowingInterstitial)
        co_await engine::NextFrame{};
    if (auto cb = std::exchange(InterstitialClosedCallback, nullptr)) cb();
    // Awaited here instead of through StartReload, so waitingInterstitial covers the delay too and
    // the next show can stop it.
    co_await DelayedReload(Format::Interstitial, static_cast<float>(AdsFrequency.Interstitial));
    waitingInterstitial = {};
}

// ---- rewarded video ----

void AdMediation::SetupRewardedVideo() {
    if (isRewardedVideoSetup) return;
    isRewardedVideoSetup = true;
    auto& n = Sdk().notify;
    n.rewardedLoaded = [this](const std::string& unit) {
        _loadedRVAdUnit = unit.empty() ? First(_rewardedVideoAdUnits) : unit;
        // Set before the callbacks below run, so one of them can call ShowRewardedVideo straight
        // away.
        isRewardedVideoReady = true;
        Track("video_reward_availability", unit);
        Track("loaded_rewarded_video", SecondsSinceRequest(Format::Rewarded), std::to_string(rvCount));
        // A callback may unregister itself: run over a copy.
        auto callbacks = rewardedVideoLoadedCallback;
        for (auto& [id, cb] : callbacks)
            if (cb) cb();
        if (RewardedVideoStatusChange) RewardedVideoStatusChange(true);
    };
    n.rewardedFailedToLoad = [this](const std::string& unit, const std::string& error) {
        Logger::Error(unit + " - " + error, TAG_REWARDED);
        StartReload(Format::Rewarded, NextRetryDelay(Format::Rewarded));
    };
    n.rewardedFailedToPlay = [this](const std::string& unit, const std::string& error) {
        Logger::Error(unit + " - " + error, TAG_REWARDED);
        // The first flag releases WaitRewardedVideo and the second makes it report no reward. No
        // reload is scheduled here, because that routine requests the next video when it ends.
        isRewardedVideoShowing = false;
        isRewardedFailedToDisplay = true;
    };
    n.rewardedExpired = [this](const std::string&) {
        isRewardedVideoShowing = false;
        isRewardedFailedToDisplay = true;
    };
    n.rewardReceived = [this](const std::string&, const std::string&, float) {
        Track("video_reward_received");
        // Only records the reward; WaitRewardedVideo passes the result to the caller after the
        // close.
        isRewardedCallbackReturn = true;
    };
    n.rewardedClosed = [this](const std::string& unit) {
        Track("closed_rewarded_video", unit);
        isRewardedVideoShowing = false;
    };
    n.rewardedClicked = [](const std::string& unit) { Track("clicked_rewarded_video", unit); };
    // Unlike the other two formats, this first load does not depend on isAdsTurnedOff.
    if (AdsFrequency.DelayLoadRV != 0)
        StartReload(Format::Rewarded, static_cast<float>(AdsFrequency.DelayLoadRV));
    else
        Request(Format::Rewarded);
}

void AdMediation::ShowRewardedVideo(std::function<void(bool)> rewardedCallback, Callback closedCallback) {
    // While a video is showing, a second call is ignored and neither of its callbacks runs.
    if (isRewardedVideoShowing) return;
    // Without a loaded video only the closed callback runs; the reward callback is not called, not
    // even with false.
    if (!isRewardedVideoReady) {
        if (closedCallback) closedCallback();
        return;
    }
    if (LoadingEvent) LoadingEvent->Raise(true);
    isRewardedVideoReady = false;
    isRewardedVideoShowing = true;
    rewardedVideoCallback = std::move(rewardedCallback);
    rewardedVideoClosedCallback = std::move(closedCallback);
    isRewardedCallbackReturn = false;
    // An earlier routine may still be waiting for a late reward, and if left running it would take
    // the callback just stored. Flags, callbacks and the new routine are all in place before the
    // service call, since notifications may arrive during it.
    StopRoutine(waitingRewardedVideo);
    waitingRewardedVideo = StartRoutine(WaitRewardedVideo());
    Sdk().ShowRewardedVideo(First(_rewardedVideoAdUnits));
}

// The reward notification may come a little after the close: it still counts within
// DELAY_AFTER_INTERRUPT_TIMER seconds of the close, and not after.
engine::Routine AdMediation::WaitRewardedVideo() {
    while (isRewardedVideoShowing)
        co_await engine::NextFrame{};
    // The closed callback does not wait for the reward: it runs as soon as the close is seen,
    // before the reward is settled.
    if (auto cb = std::exchange(rewardedVideoClosedCallback, nullptr)) cb();
    if (RewardedVideoStatusChange) RewardedVideoStatusChange(false);
    float timer = 0;
    // Ends on a reward, a failure or the time limit. The time limit reuses the failure flag, so
    // the result below depends on one flag.
    while (!isRewardedCallbackReturn && !isRewardedFailedToDisplay) {
        timer += engine::Time::deltaTime();
        if (timer >= DELAY_AFTER_INTERRUPT_TIMER)
            isRewardedFailedToDisplay = true;
        else
            co_await engine::NextFrame{};
    }
    // Lowers the loading state raised in ShowRewardedVideo, after the wait for a late reward and
    // not at the close itself.
    if (LoadingEvent) LoadingEvent->Raise(false);
    // A failure outweighs a reward if both were reported.
    const bool rewarded = !isRewardedFailedToDisplay;
    isRewardedFailedToDisplay = false;
    waitingRewardedVideo = {};
    if (auto cb = std::exchange(rewardedVideoCallback, nullptr)) cb(rewarded);
    // The next video is requested right away, whatever the outcome, where the interstitial waits
    // its interval first.
    Request(Format::Rewarded);
}

void AdMediation::RegisterRewardedLoadedCallback(const std::string& id, Callback callback) {
    // The first registration of an id wins: a duplicate is ignored and the old callback stays, so
    // replacing one means unregistering it first. A video that is already loaded does not trigger
    // a new callback; the next load does.
    for (auto& entry : rewardedVideoLoadedCallback)
        if (entry.first == id) return;
    rewardedVideoLoadedCallback.emplace_back(id, std::move(callback));
}

// An unknown id changes nothing.
void AdMediation::UnRegisterRewardedLoadedCallback(const std::string& id) {
    std::erase_if(rewardedVideoLoadedCallback, [&](const auto& entry) { return entry.first == id; });
}

// ---- impressions and lifetime value ----

void AdMediation::OnImpression(const std::string& adUnit, const sdk::ImpressionData& data) {
    if (!adUnit.empty()) {
        // Only the first unit of each format counts as a hit. An impression for another unit skips
        // the counters but still sends its revenue data below.
        std::optional<std::pair<Format, int*>> hit;
        if (adUnit == First(_bannerAdUnits)) {
            hit = {Format::Banner, &banCount};
        } else if (adUnit == First(_interstitialAdUnits)) {
            hit = {Format::Interstitial, &intCount};
        } else if (adUnit == First(_rewardedVideoAdUnits)) {
            hit = {Format::Rewarded, &rvCount};
        }
        if (hit) {
            // Indexed by the numeric value of Format, so the names must stay in the order of that
            // enum.
            static constexpr const char* names[] = {"impression_banner", "impression_interstitial",
                                                    "impression_rewarded_video"};
            // The count is sent before it grows, so a format's first impression carries "0". The
            // increment is what lets the next request restart the timer.
            Track(names[static_cast<int>(hit->first)], SecondsSinceRequest(hit->first),
                  std::to_string(*hit->second));
            ++*hit->second;
        }
    }
    // With no field filled in there is no revenue to report. The optional numbers are tested for
    // presence, so a revenue of 0 that was actually sent still counts as data.
    const bool empty = data.adUnitName.empty() && data.adUnitFormat.empty() && data.currency.empty() &&
                       data.country.empty() && data.precision.empty() && data.networkName.empty() &&
                       data.networkPlacement.empty() && !data.publisherRevenue && !data.adGroupPriority;
    if (empty) return;
    TrackingImpressionEvent e;
    e.adUnitId = adUnit;
    e.adUnitName = data.adUnitName;
    e.adUnit = data.adUnitFormat;
    e.currency = data.currency;
    e.revenue = data.publisherRevenue.value_or(0);
    e.adNetwork = data.networkName;
    e.placement = data.networkPlacement;
    // A missing priority becomes -1, which keeps it apart from a real priority of 0.
    e.adgroupPriority = data.adGroupPriority.value_or(-1);
    e.country = data.country;
    // Turns "US" into "us". The unsigned char parameter matters, because tolower is undefined for
    // negative values other than EOF.
    std::transform(e.country.begin(), e.country.end(), e.country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    e.precision = data.precision;
    e.timestamp = static_cast<double>(Utils::GetTimeStamp());
    auto& device = DeviceInfo::Instance();
    e.advertisingId = device.AdvertisingID();
    e.userId = device.ZDUID();
    e.bundleId = bundleId;
    if (auto* tracking = TrackingManager::Instance()) tracking->SendImpressionData(e);
    AddVexoLTV(static_cast<float>(e.revenue));
    if (MarkDirtyLTV) MarkDirtyLTV();
}

// Reads the stored total on each call; before the first revenue it is 0.
float AdMediation::GetVexoLTV() {
    return OfflineData::GetFloat(VEXO_LTV, 0.f);
}

void AdMediation::AddVexoLTV(float value) {
    // Written as a negated comparison so that NaN is refused too; once added, it would make the
    // stored total NaN for good. Zero, negative and tiny values are skipped. A stored 0.5 and a
    // value of 0.002 give 0.502.
    if (!(value > 0.00001f)) return;
    OfflineData::SetFloat(VEXO_LTV, GetVexoLTV() + value);
}

// ---- timing settings ----

// Zero counts and retry times from the configuration would retry without pause or never pause:
// they fall back to 3 retries, a 300 s long pause and a 10 s retry. A negative field, a time beyond
// a day or a count beyond a thousand is a mistake in the configuration: that field is refused with
// an error in the log and keeps the value in force (the default until a good one came).
void AdMediation::SetAdsFrequency(const std::optional<AdsFrequencyDef>& def) {
    if (!def) return;
    // Changes go to a copy, so AdsFrequency still holds the values in force for refused fields to
    // fall back on.
    AdsFrequencyDef next = *def;
    // A pointer to member lets one loop check and repair the fields; a new timing field needs a
    // row in the table to be checked.
    struct Field {
        const char* name;
        std::int32_t AdsFrequencyDef::*member;
        std::int32_t max;
    };
    static constexpr Field kFields[] = {
        {"DelayLoadBanner", &AdsFrequencyDef::DelayLoadBanner, kMaxAdSeconds},
        {"DelayLoadRV", &AdsFrequencyDef::DelayLoadRV, kMaxAdSeconds},
        {"DelayLoadInt", &AdsFrequencyDef::DelayLoadInt, kMaxAdSeconds},
        {"Interstitial", &AdsFrequencyDef::Interstitial, kMaxAdSeconds},
        {"RetryTime", &AdsFrequencyDef::RetryTime, kMaxAdSeconds},
        {"WaitingTime", &AdsFrequencyDef::WaitingTime, kMaxAdSeconds},
        {"NumOfRetry", &AdsFrequencyDef::NumOfRetry, kMaxAdRetries},
    };
    for (const Field& f : kFields) {
        const std::int32_t v = next.*f.member;
        // Both ends are allowed, so 0 passes here. A RetryTime of -5 while 10 is in force is
        // logged, and the line after the log call puts 10 back into the copy.
        if (v >= 0 && v <= f.max) continue;
        Logger::Error(std::string("adsFrequencyDef.") + f.name + " = " + std::to_string(v) +
                          " refused (0 to " + std::to_string(f.max) + "); keeping " +
                          std::to_string(AdsFrequency.*f.member),
                      TAG_MEDIATION);
        next.*f.member = AdsFrequency.*f.member;
    }
    AdsFrequency = next;
    // Runs after the range check, which lets 0 through. The load delays and Interstitial keep a 0,
    // which for the load delays means requesting at once.
    if (AdsFrequency.NumOfRetry == 0) AdsFrequency.NumOfRetry = 3;
    if (AdsFrequency.WaitingTime == 0) AdsFrequency.WaitingTime = 300;
    if (AdsFrequency.RetryTime == 0) AdsFrequency.RetryTime = 10;
}

}  // namespace Zandor
