#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "src/core/SingletonPersistent.h"
#include "src/core/records/GameConfig.h"
#include "src/services/ZandorSDK.h"

namespace Zandor {

class GameInfo;

// Brings the game up in a fixed order and then stays for the whole run. The boot routine is
// linear and runs once:
//
//   created -> first frame: install time, sound-mode detector, attribution, tracking, "open"
//   -> "loading_start", splash pushed (OVERLAY) -> device identity ready -> identifier handed on,
//   "first_open" on the launch that made it, localisation, default campaign -> configuration
//   (server with authentication and version check when connected, else cached or packaged)
//   -> splash shown for at least MIN_SPLASH_SECONDS -> attribution registration (new install)
//   -> optional tracking authorisation -> game view pushed -> splash popped -> booted
//   ("loading_end", BUILD_NUMBER stored, end hook) -> ads started, banner shown -> sound mode
//   tracked.
//
// After boot it handles focus (connection re-checked, identity, version and configuration
// refreshed), the native plugin's sound-mode and connection messages, and changes of the ad
// lifetime value, which become a conversion value during the first day after install.
// `isBootLoaded`, `isTriggeredATT` only ever go from false to true.
//
// The game's own steps come through the virtual hooks (BootExt overrides them).
class Boot : public Utilities::SingletonPersistent<Boot> {
  public:
    static constexpr const char* TAG = "[Boot]";
    static constexpr const char* INSTALL_TIME = "INSTALL_TIME";
    static constexpr const char* BUILD_NUMBER = "BUILD_NUMBER";
    static constexpr const char* CFGID = "CFGID";
    static constexpr const char* SPLASH_VIEW = "UI/Views/Splash";
    static constexpr double MIN_SPLASH_SECONDS = 3.0;
    static constexpr int TARGET_FRAME_RATE = 45;
    // The conversion value follows the lifetime value up to this long after install.
    static constexpr std::int64_t LTV_WINDOW_MS = 86'399'999;
    static const std::array<float, 64> LTV_BIN;
    // Steps kept in the trace (the boot's own and the late events after it).
    static constexpr std::size_t kMaxSteps = 512;

    using StatusCallback = std::function<void(AuthorizationTrackingStatus)>;

    // Scene data.
    std::shared_ptr<GameInfo> gameInfo;
    bool ForceTestOfflineData = false;
    bool ShowATTPopup = false;
    bool SetupAdsAtStart = true;
    bool ShowBannerAfterLoad = true;

    template <class V>
    void Reflect(V& v) {
        v("gameInfo", gameInfo);
        v("ForceTestOfflineData", ForceTestOfflineData);
        v("ShowATTPopup", ShowATTPopup);
        v("SetupAdsAtStart", SetupAdsAtStart);
        v("ShowBannerAfterLoad", ShowBannerAfterLoad);
    }

    bool IsInternetConnected() const { return isInternetConnected; }
    bool IsBootLoaded() const { return isBootLoaded; }
    // How far the boot is, 0 to 1, for the splash's progress bar: it runs with the minimum
    // splash time but holds before the stage the boot has not reached yet, and is 1 once the
    // game view is up.
    float LoadingProgress() const;
    // The boot routine ran to its end (ads started, sound mode tracked).
    bool IsBootFinished() const { return bootFinished_; }
    std::int64_t InstallTime() const { return installTime; }
    bool IsNewInstall() const { return newInstall; }
    const std::string& SoundMode() const { return soundMode; }

    // Told by the ad mediation after every impression that carried impression data.
    void MarkDirtyLTV() { dirtyLTV = true; }
    void TriggerATTPopup(StatusCallback callbackDone);
    bool CanTriggerATT() const;
    static void RegisterAuthorizationStatusCallback(StatusCallback callback);
    void RequestAuthorizationTrackingWithCompletionHandler();
    // Starts the ad mediation service unless the mediation is already initialised.
    void SetupAds();

    // Messages of the native plugin (to the scene object named "Boot").
    void OnSoundModeChanged(const std::string& newSoundMode);
    void OnRequestTrackingAuthorizationCompleted(const std::string& value);
    // The connection message carries "true" or "false".
    void OnInternetConnectionMessage(const std::string& isConnected);
    void OnInternetConnectionResponse(bool isConnected);

    // The conversion-value bin of a lifetime value: the first i with LTV_BIN[i] >= value, else 63.
    static int ConversionBin(float value);
    static const char* StatusText(AuthorizationTrackingStatus status);

    // What the boot did, in order ("loading_start", "splash pushed", ...), for the debug view and
    // tests.
    const std::vector<std::string>& Steps() const { return steps_; }

  protected:
    // Hooks, in the order the boot calls them.
    virtual void OnStartBooting();
    virtual void OnGameConfigResponse(const GameConfig& config);
    virtual engine::Routine PushGameView();
    virtual void OnEndBooting();

    virtual engine::Routine StartLoadingGame(std::string splashScreenPath);
    void Step(std::string name);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    engine::Routine FirstFrame();
    engine::Routine MarkFirstSplashFrame();
    engine::Routine LoadConfiguration();
    void SetupInstallTime();
    void OnZDUIDCallback(const std::string& id);
    void TrackSoundMode();
    void TrackAuthorizationTrackingStatus(AuthorizationTrackingStatus status);
    void UpdateConversionValue();
    void InitializeLocalization();
    bool HasServer() const;
    std::function<void(const GameConfig&)> ConfigCallback();

    bool isInternetConnected = false;
    bool isBootLoaded = false;
    std::string soundMode;
    bool soundModeChanged = false;
    bool isTriggeredATT = false;
    std::int64_t installTime = 0;
    bool dirtyLTV = false;
    bool newInstall = false;
    bool deviceLoaded_ = false;
    float stageCap_ = 0.f;  // the progress shown may run up to here
    bool bootFinished_ = false;
    bool adsStarting_ = false;
    double loadingStart_ = 0;
    std::vector<std::string> steps_;
    inline static std::unique_ptr<std::vector<StatusCallback>> authorizationStatusDelegates;
};

}  // namespace Zandor
