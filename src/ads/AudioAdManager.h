#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "src/core/SingletonPersistent.h"

namespace Zandor {

// A short audio advertisement with a small logo button, played after an interstitial has been
// dismissed, at most once per `delayTimer` seconds of real time.
//
// not initialised --Initialize--> initialised (ad unit made, interstitial hook registered)
//   dismissed interstitial: too early (ignored) | attempt (shown if available within ~2 s)
class AudioAdManager : public Utilities::SingletonPersistent<AudioAdManager> {
  public:
    static constexpr int SHOW_ATTEMPTS = 20;
    static constexpr float SHOW_ATTEMPT_INTERVAL = 0.1f;

    bool IsInitializeAtStart = true;
    std::string YOUR_APP_KEY = "house-audio";
    std::string IOS_APPSTORE_ID = "house-audio";
    bool testMode = false;
    float delayTimer = 30.f;

    template <class V>
    void Reflect(V& v) {
        v("IsInitializeAtStart", IsInitializeAtStart);
        v("YOUR_APP_KEY", YOUR_APP_KEY);
        v("IOS_APPSTORE_ID", IOS_APPSTORE_ID);
        v("testMode", testMode);
    }

    void Initialize();
    void CreateBannerRequest();
    void ShowAudioAds(const std::string& adUnitId);
    void CheckShowAds();
    void ShowBanner();
    void SetMuteEnabled(bool flag);
    // Longest interval taken from the configuration.
    static constexpr float kMaxDelaySeconds = 86400.f;
    // The configuration's interval; zero keeps the current one, and a negative, non-finite or
    // absurdly long one is refused with an error in the log and keeps it too.
    void SetDelayTimer(float seconds);

    int banCount = 0;
    bool isMuteEnabled = false;

  protected:
    void OnStart() override;
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine ShowRoutine();
    bool hooked_ = false;
    double startTimer = 0;
    double banReqTimer = 0;
};

}  // namespace Zandor
