/*
 * Runs the game's start-up as one coroutine, then reacts to events while the component lives.
 * OnStart begins FirstFrame, which sets up the reporting services and awaits StartLoadingGame;
 * that routine shows the splash, waits for the device identity, loads a configuration, brings up
 * the game view and starts the ads. Callbacks that use the boot hold an engine::Ref and test it,
 * so an answer after its end is dropped. Sound-mode and lifetime-value changes only raise flags,
 * which OnUpdate works off.
 */
#include "src/boot/Boot.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/records/JsonRecord.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/ads/AdMediation.h"
#include "src/app/Localization.h"
#include "src/app/SplashProgressBar.h"
#include "src/app/UIManager.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/services/CrossPromo.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/NativeServices.h"
#include "src/services/NewVersionChecker.h"
#include "src/services/PushMessagingMgr.h"
#include "src/services/RemoteConfig.h"
#include "src/services/TrackingManager.h"
#include "src/services/ZandorAttribution.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(Boot, "Boot");
ENGINE_REGISTER_METHOD(Boot, OnSoundModeChanged);
ENGINE_REGISTER_METHOD(Boot, OnRequestTrackingAuthorizationCompleted);
// The native side names its connection message this way; the bool form is the handler's.
static const ::engine::detail::MethodRegistrar<&Boot::OnInternetConnectionMessage> kConnectionMessage(
    "OnInternetConnectionResponse");

namespace {

// Without a tracking manager the event is dropped, not kept for later.
void Track(const std::string& name, std::optional<std::string> value = std::nullopt,
           std::optional<std::string> level = std::nullopt) {
    if (auto* tracking = TrackingManager::Instance())
        tracking->SendEvent(name, std::move(value), std::move(level));
}

// Seconds on the unscaled clock: the splash's minimum time and the loading time must not jump
// with a changed wall clock.
double Now() {
    return engine::Time::realtimeSinceStartup();
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// 0.001 ... 0.009, then 0.01 ... 0.55, each as the single-precision value of its decimal text.
const std::array<float, 64> Boot::LTV_BIN = [] {
    std::array<float, 64> bins{};
    for (int i = 0; i < 9; ++i)
        bins[static_cast<std::size_t>(i)] = static_cast<float>((i + 1) / 1000.0);
    // i = 9 gives 1 / 100 = 0.01 and i = 63 gives 0.55, so the table keeps rising, as the search
    // in ConversionBin needs.
    for (int i = 9; i < 64; ++i)
        bins[static_cast<std::size_t>(i)] = static_cast<float>((i - 8) / 100.0);
    return bins;
}();

// A value between two entries takes the upper one: 0.0015 is above 0.001, so it gets bin 1
// (0.002). Zero and negative values get bin 0, and 0.6, above the last entry, gets 63.
int Boot::ConversionBin(float value) {
    for (int i = 0; i < 64; ++i)
        if (LTV_BIN[static_cast<std::size_t>(i)] >= value) return i;
    return 63;
}

const char* Boot::StatusText(AuthorizationTrackingStatus status) {
    switch (status) {
        case AuthorizationTrackingStatus::RESTRICTED:
            return "restricted";
        case AuthorizationTrackingStatus::DENIED:
            return "denied";
        case AuthorizationTrackingStatus::AUTHORIZED:
            return "authorized";
        default:
            return "not_determined";
    }
}

// Each step also goes to the start-up trace (BOLTFALL_BOOT_TRACE), which the start-up benchmark
// times from outside.
void Boot::Step(std::string name) {
    // Marked before the name is moved away. Once steps_ is full, later steps reach only the trace.
    engine::StartupTrace::Mark(name);
    if (steps_.size() < kMaxSteps) steps_.push_back(std::move(name));
}

engine::Routine Boot::MarkFirstSplashFrame() {
    co_await engine::WaitEndOfFrame{};
    Step("first splash frame");
}

// Time drives the bar and stageCap_ holds it back. At 1.5 s the time share is 1.5 / 3 = 0.5: with
// a cap of 0.3 the bar shows 0.3, with 0.6 it shows 0.5.
float Boot::LoadingProgress() const {
    if (isBootLoaded) return 1.f;
    if (loadingStart_ <= 0) return 0.f;
    const double byTime = (Now() - loadingStart_) / MIN_SPLASH_SECONDS;
    return static_cast<float>(std::clamp(byTime, 0.0, static_cast<double>(stageCap_)));
}

// ---- creation and the first frame ----

void Boot::OnCreate() {
    Utilities::SingletonPersistent<Boot>::OnCreate();
    // A duplicate must stop here, or it would replace the first boot's progress source with its
    // own.
    if (IsDuplicate()) return;
    world().clock().targetFrameRate = TARGET_FRAME_RATE;
    isInternetConnected = false;
    // The source can outlive the boot; it then reports a full bar.
    BoltfallGame::SplashProgressBar::SetProgressSource([self = engine::Ref<Boot>(this)] {
        const Boot* boot = self.Get();
        return boot ? boot->LoadingProgress() : 1.f;
    });
}

// Without its settings the boot cannot start any service: it says so and stops, rather than take
// the program down (the scene data, not the player, is at fault).
void Boot::OnStart() {
    if (IsDuplicate()) return;
    if (!gameInfo) {
        Logger::Error("Please add your GameInfo object to run the game", TAG);
        Step("no GameInfo");
        return;
    }
    StartRoutine(FirstFrame());
}

// Decides whether this launch counts as a new install, which StartLoadingGame reads later for the
// attribution registration. It runs first in FirstFrame.
void Boot::SetupInstallTime() {
    const std::int64_t now = Utils::GetTimeStamp();
    const std::string stored = OfflineData::GetString(INSTALL_TIME);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // The whole text must be a number other than zero. An empty text, "0", "12x" or an overflowing
    // number counts as a new install, and the current time is stored over it.
    if (!stored.empty() && ec == std::errc() && end == stored.data() + stored.size() && value != 0) {
        installTime = value;
        newInstall = false;
    } else {
        installTime = now;
        OfflineData::SetString(INSTALL_TIME, std::to_string(now));
        newInstall = true;
    }
    Step(newInstall ? "install time (new install)" : "install time");
}

engine::Routine Boot::FirstFrame() {
    SetupInstallTime();
    ZandorSDK::SetupSoundModeDetector();
    Step("sound-mode detector");
    ZandorAttribution::Instance()->SetGameInfo(gameInfo);
    ZandorAttribution::Instance()->Init();
    Step("attribution");
    TrackingManager::Instance()->Initialize(gameInfo);
    Step("tracking");
    TrackingManager::Instance()->FBAppActive([this, self = engine::Ref<Boot>(this)] {
        // The captured this is used only after self shows that the boot still exists.
        if (!self) return;
        Track("open");
        Step("open");
    });
    co_await StartLoadingGame(SPLASH_VIEW);
}

// ---- the boot routine ----

engine::Routine Boot::StartLoadingGame(std::string splashScreenPath) {
    Track("loading_start");
    Step("loading_start");
    loadingStart_ = Now();
    deviceLoaded_ = false;
    // The cap rises with the stages: 0.3 until the device identity is there, 0.6 until the
    // configuration is loaded, then 0.97 until isBootLoaded makes the progress 1.
    stageCap_ = 0.3f;

    OnStartBooting();

    // A boot scene without its view manager boots without views rather than not at all.
    auto* views = BoltfallGame::UIManager::Instance();
    if (views) {
        views->PushView(splashScreenPath, BoltfallGame::UILayer::OVERLAY);
        // Started beside this routine, not awaited, so the mark falls at the end of a frame while
        // the boot goes on waiting for the views.
        StartRoutine(MarkFirstSplashFrame());
        co_await views->WaitForReady();
        Step("splash pushed");
    } else {
        Logger::Error("The boot scene has no UIManager: no splash and no game view", TAG);
    }

    DeviceInfo& device = DeviceInfo::Instance();
    if (device.IsInitialized())
        deviceLoaded_ = true;  // made before the boot (a tool or test): it calls back only once
    else
        device.Init([self = engine::Ref<Boot>(this)] {
            if (Boot* boot = self.Get()) boot->deviceLoaded_ = true;
        });
    isInternetConnected = NativeServices::IsInternetConnected();
    Step(isInternetConnected ? "connected" : "offline");
    // The callback only sets a flag; polling it once a frame keeps the splash running. An identity
    // that is already there passes without a wait.
    while (!deviceLoaded_)
        co_await engine::NextFrame{};
    Step("device identity");
    stageCap_ = 0.6f;

    // The tracker gets the identifier before "first_open" is sent below.
    OnZDUIDCallback(device.ZDUID());
    if (device.ShouldTrackFirstOpen()) {
        const std::string ad = device.AdvertisingID().empty() ? "unk" : device.AdvertisingID();
        Track("first_open", ad + "," + device.DeveloperDeviceID());
        Step("first_open");
    }
    InitializeLocalization();
    Step("localization");
    if (auto* promo = CrossPromo::Instance()) co_await promo->LoadDefaultData();
    Step("default campaign");

    co_await LoadConfiguration();
    stageCap_ = 0.97f;

    // Loading that took 1.2 s leaves 1.8 s to wait; after 4 s the rest is -1 and the wait is
    // skipped.
    const double remain = MIN_SPLASH_SECONDS - (Now() - loadingStart_);
    Logger::Info("-------------- Remain : " + Logger::ToText(remain) + " seconds", TAG);
    if (remain > 0) co_await engine::WaitRealtime(static_cast<float>(remain));
    Step("splash time");

    if (newInstall) {
        Logger::Info("Register App For Network Attribution");
        ZandorSDK::SkAdNetworkRegisterAppForNetworkAttribution();
        ZandorSDK::SkAdNetworkUpdateConversionValue(0);
        Step("network attribution");
    }
    if (ShowATTPopup) {
        // No callback is passed, since the boot does not wait for the answer: it gives the request
        // one frame and goes on. A newly requested status is still tracked when it arrives.
        TriggerATTPopup(nullptr);
        co_await engine::NextFrame{};
    }

    co_await PushGameView();
    Step("game view pushed");
    if (views) {
        // Popped only after PushGameView has finished, so the splash covers the screen while the
        // game view is being made.
        views->PopView(BoltfallGame::UILayer::OVERLAY);
        co_await views->WaitForReady();
        Step("splash popped");
    }

    // From here on, regained focus refreshes the connection and the progress reads 1. The ads are
    // still to come, which is why bootFinished_ is a separate flag.
    isBootLoaded = true;
    // Stored only after LoadConfiguration has compared the old number. Written earlier, it would
    // hide that the build is new and the packaged configuration would not be forced.
    if (gameInfo) OfflineData::SetString(BUILD_NUMBER, gameInfo->buildNumber);
    const double seconds = Now() - loadingStart_;
    Logger::Info("-------------- Loading time : " + Logger::ToText(seconds) + " seconds", TAG);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    Track("loading_end", std::string(text));
    Step("loading_end");
    OnEndBooting();
    world().ReleaseUnusedAssets();
    co_await engine::NextFrame{};

    if (SetupAdsAtStart) {
        SetupAds();
        auto* ads = AdMediation::Instance();
        // The banner needs an initialised mediation. The instance is looked up again after each
        // frame, so one that appears late is found too.
        while (!ads || !ads->IsInitialized()) {
            co_await engine::NextFrame{};
            ads = AdMediation::Instance();
        }
        Step("ads initialised");
        if (ShowBannerAfterLoad) {
            ads->ShowBanner();
            Step("banner");
        }
    }

    // The starting mode is read and tracked before listening begins, so it is reported ahead of
    // the changes that listening brings.
    soundMode = ZandorSDK::GetSoundMode();
    TrackSoundMode();
    ZandorSDK::StartListeningSoundModeChange();
    bootFinished_ = true;
    Step("booted");
}

// Without a server address (the shipped settings have none) there is nothing to ask online: the
// game plays on its cached and packaged data as when offline.
bool Boot::HasServer() const {
    return gameInfo && !gameInfo->ApiUrl().empty();
}

// Chooses between the server's configuration and the local one. Both paths deliver through
// ConfigCallback, and the boot resumes once the chosen load has completed.
engine::Routine Boot::LoadConfiguration() {
    if (isInternetConnected && HasServer()) {
        DeviceInfo& device = DeviceInfo::Instance();
        if (device.ShouldReAuthen()) {
            // Started without waiting, so the configuration request does not depend on the
            // authentication having finished.
            StartRoutine(device.RequestingZDUID(gameInfo, false));
            Step("authentication");
        }
        if (auto* checker = NewVersionChecker::Instance()) checker->StartCheckingNewVersion(gameInfo);
        Step("version check");
        // The test switch skips only the online configuration; authentication and the version
        // check above have already been started.
        if (!ForceTestOfflineData) {
            co_await RemoteConfig::Instance().StartLoadingConfig(gameInfo, ConfigCallback());
            Step("online configuration");
            co_return;
        }
    }
    const std::string stored = OfflineData::GetString(BUILD_NUMBER);
    // With "41" stored and build "42" running, the packaged data is forced, so a cache from
    // another build is not used. Missing game info forces it as well.
    const bool forceLoadDefault = !gameInfo || stored != gameInfo->buildNumber;
    co_await RemoteConfig::Instance().LoadOfflineConfig(ConfigCallback(), forceLoadDefault);
    Step(forceLoadDefault ? "offline configuration (packaged)" : "offline configuration");
}

std::function<void(const GameConfig&)> Boot::ConfigCallback() {
    return [self = engine::Ref<Boot>(this)](const GameConfig& config) {
        if (Boot* boot = self.Get()) boot->OnGameConfigResponse(config);
    };
}

void Boot::OnZDUIDCallback(const std::string& id) {
    TrackingManager::Instance()->SetZDUID(id);
    if (auto* push = PushMessagingMgr::Instance()) push->SetupInfo(gameInfo, id);
    if (auto* promo = CrossPromo::Instance()) promo->CheckCrossPromoLink(gameInfo);
    Step("identifier handed on");
}

void Boot::InitializeLocalization() {
    if (auto* localization = BoltfallGame::Localization::Instance()) localization->Initialize();
}

// ---- hooks ----

void Boot::OnStartBooting() {
    Logger::Info("Start Booting!");
}

void Boot::OnEndBooting() {
    Logger::Info("End Booting!");
}

// By default this waits one frame and pushes nothing. An override must finish only when its view
// is up, because the splash is popped right afterwards.
engine::Routine Boot::PushGameView() {
    co_await engine::NextFrame{};
}

// Runs for the configuration loaded at boot and may run again for one found after a reconnect, so
// an override must bear repeated calls.
void Boot::OnGameConfigResponse(const GameConfig& config) {
    Logger::Info("[GameConfig]: " + engine::JsonRecord::ToText(config));
    TrackingManager::Instance()->SetCFGID(config.cfgId);
    OfflineData::SetString(CFGID, config.cfgId);
    if (auto* promo = CrossPromo::Instance()) promo->SetEnableCP(config.showCrossPromote);
    if (auto* ads = AdMediation::Instance()) ads->SetAdsFrequency(config.adsFrequencyDef);
    Step("configuration applied (" + config.cfgId + ")");
}

// ---- advertising ----

void Boot::SetupAds() {
    auto* ads = AdMediation::Instance();
    // The ad guard's answer and the end of boot may both ask; the service is started once.
    if (!ads || ads->IsInitialized() || adsStarting_) return;
    // Set before the network starts, because IsInitialized may stay false until the answer comes;
    // the flag stops a second start in between. It is not lowered again.
    adsStarting_ = true;
    ads->MarkDirtyLTV = [self = engine::Ref<Boot>(this)] {
        if (Boot* boot = self.Get()) boot->MarkDirtyLTV();
    };
    if (gameInfo) ads->bundleId = gameInfo->bundleId;
    // The mediation is initialised from the network's callback, after the bundle id and the
    // lifetime-value hook are in place.
    sdk::HouseAdNetwork::Get().Initialize([] {
        if (auto* mediation = AdMediation::Instance()) mediation->Initialize();
    });
    Step("ads set up");
}

// ---- tracking authorisation ----

bool Boot::CanTriggerATT() const {
    // False from the first TriggerATTPopup on, even while the system's answer is still pending.
    return !isTriggeredATT &&
           ZandorSDK::GetAuthorizationTrackingStatus() == AuthorizationTrackingStatus::NOT_DETERMINED;
}

void Boot::RegisterAuthorizationStatusCallback(StatusCallback callback) {
    // Empty callbacks are left out here, so the answer loop can call each entry without testing
    // it. The list is static and is created by the first real callback.
    if (!callback) return;
    if (!authorizationStatusDelegates)
        authorizationStatusDelegates = std::make_unique<std::vector<StatusCallback>>();
    authorizationStatusDelegates->push_back(std::move(callback));
}

void Boot::RequestAuthorizationTrackingWithCompletionHandler() {
    ZandorSDK::RequestAuthorizationTracking();
}

// The first call with an undetermined status queues the callback and asks the system. Any other
// call is answered at once with the current status, including one made while a request is pending.
void Boot::TriggerATTPopup(StatusCallback callbackDone) {
    const AuthorizationTrackingStatus status = ZandorSDK::GetAuthorizationTrackingStatus();
    if (!isTriggeredATT) {
        isTriggeredATT = true;
        if (status == AuthorizationTrackingStatus::NOT_DETERMINED) {
            RegisterAuthorizationStatusCallback(std::move(callbackDone));
            // Registered after the caller's callback, so the caller hears the answer before the
            // status is tracked.
            RegisterAuthorizationStatusCallback(
                [self = engine::Ref<Boot>(this)](AuthorizationTrackingStatus s) {
                    if (Boot* boot = self.Get()) boot->TrackAuthorizationTrackingStatus(s);
                });
            RequestAuthorizationTrackingWithCompletionHandler();
            Step("authorization requested");
            return;
        }
    }
    Step("authorization answered");
    if (callbackDone) callbackDone(status);
}

void Boot::OnRequestTrackingAuthorizationCompleted(const std::string& value) {
    if (!authorizationStatusDelegates) return;
    std::int16_t parsed = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The text must be a number as a whole: "3" gives 3, while "3x" or an overflowing value falls
    // back to 0.
    if (ec != std::errc() || end != value.data() + value.size()) parsed = 0;
    // The list is emptied before the calls, so each callback runs once, and one registered during
    // the loop waits for the next answer instead of changing the vector being walked.
    auto callbacks = std::move(*authorizationStatusDelegates);
    authorizationStatusDelegates->clear();
    for (auto& cb : callbacks)
        cb(static_cast<AuthorizationTrackingStatus>(parsed));
}

void Boot::TrackAuthorizationTrackingStatus(AuthorizationTrackingStatus status) {
    const std::string& uid = DeviceInfo::Instance().ZDUID();
    Logger::Info(std::string("Authorization Tracking Status: ") + StatusText(status) + " " + uid);
    Track("authorization_tracking_status", std::string(StatusText(status)), uid);
}

// ---- late events ----

void Boot::TrackSoundMode() {
    const std::string& uid = DeviceInfo::Instance().ZDUID();
    Logger::Info("Sound Mode: " + soundMode + " " + uid);
    Track("sound_mode", soundMode, uid);
    Step("sound_mode " + soundMode);
}

void Boot::OnSoundModeChanged(const std::string& newSoundMode) {
    soundMode = newSoundMode;
    // Several changes between two updates lead to one event, carrying the last mode.
    soundModeChanged = true;
}

void Boot::OnUpdate() {
    if (IsDuplicate()) return;
    if (soundModeChanged) {
        soundModeChanged = false;
        TrackSoundMode();
    }
    if (dirtyLTV) {
        // Lowered before the work, so a mark made while the value is sent is kept for the next
        // update.
        dirtyLTV = false;
        UpdateConversionValue();
    }
}

void Boot::UpdateConversionValue() {
    // The last millisecond inside the window is 86,399,999; at 86,400,000, one full day, nothing
    // is sent. Before SetupInstallTime has run, installTime is 0 and the age is far too large.
    if (Utils::GetTimeStamp() - installTime > LTV_WINDOW_MS) return;
    const float value = AdMediation::GetVexoLTV();
    const int bin = ConversionBin(value);
    Logger::Info("Update Conversion Value: " + std::to_string(bin) + " " + Logger::ToText(value));
    ZandorSDK::SkAdNetworkUpdateConversionValue(bin);
    Step("conversion value " + std::to_string(bin));
}

void Boot::OnInternetConnectionMessage(const std::string& isConnected) {
    // Any other text, including an empty one, counts as offline.
    OnInternetConnectionResponse(isConnected == "true" || isConnected == "True" || isConnected == "1");
}

// Shared by the native message and regained focus. While connected, each call refreshes identity,
// version and configuration, even if the connection did not change.
void Boot::OnInternetConnectionResponse(bool isConnected) {
    Logger::Info(std::string("OnInternetConnectionResponse: ") + TrueFalse(isConnected));
    const bool previous = isInternetConnected;
    isInternetConnected = isConnected;
    Step(std::string("connection ") + (isConnected ? "on" : "off"));
    if (!isConnected) return;
    // Attribution is started again only on a change from offline to online, so the old state is
    // saved before it is overwritten.
    if (!previous) ZandorAttribution::Instance()->Init();
    if (!HasServer()) return;
    DeviceInfo& device = DeviceInfo::Instance();
    if (device.ShouldReAuthen()) StartRoutine(device.RequestingZDUID(gameInfo, false));
    if (auto* checker = NewVersionChecker::Instance()) checker->StartCheckingNewVersion(gameInfo);
    if (!ForceTestOfflineData)
        StartRoutine(RemoteConfig::Instance().StartCheckingNewConfig(gameInfo, ConfigCallback()));
}

void Boot::OnApplicationFocus(bool focused) {
    if (IsDuplicate()) return;
    Logger::Info(std::string("ApplicationFocus: ") + TrueFalse(focused));
    // Focus during loading is left out, because the boot routine checks the connection and loads
    // the configuration itself.
    if (focused && isBootLoaded) OnInternetConnectionResponse(NativeServices::IsInternetConnected());
}

void Boot::OnApplicationPause(bool paused) {
    Logger::Info(std::string("OnApplicationPause: ") + TrueFalse(paused));
}

}  // namespace Zandor
