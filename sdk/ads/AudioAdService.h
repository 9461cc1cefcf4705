#pragma once

#include <functional>
#include <string>

#include "sdk/ads/AdNetworkSettings.h"

namespace sdk {

// The desktop stand-in of the audio-ad service: a short jingle of the maker's brand with a small
// logo button, behind the service's calls. One ad unit; it becomes available `latency` seconds
// after it is made (and after each play), with the fill and failures of the audio settings.
//
// unit: loading --(latency)--> available | unavailable (tries again after the latency)
//       available --Show--> playing (jingleLength) --> closed --> loading
class AudioAdService {
  public:
    static AudioAdService& Get();
    // The service when something has made it, else nullptr (the screens only look).
    static AudioAdService* Peek();
    static void Reset();

    AdFormatSettings settings;
    float jingleLength = 2.f;

    struct Unit {
        std::function<void(bool)> availabilityChanged;
        std::function<void()> shown, closed, clicked, rewarded;
        // Where the logo button sits (bottom-left offsets and size, in canvas units).
        float buttonX = 0, buttonY = 0, buttonSize = 0;
        bool fadeOthers = false;
        float fadeFactor = 1;
        bool popUp = true;
        bool muted = false;
    };

    bool IsInitialized() const { return initialized_; }
    void SetTestMode(bool on) { testMode_ = on; }
    void Initialize(const std::string& appKey, const std::string& storeId);
    // Makes the one audio-logo ad unit (again: a fresh one).
    Unit& CreateAudioLogoUnit();
    bool HasUnit() const { return hasUnit_; }
    Unit& unit() { return unit_; }
    bool IsAdAvailable() const { return available_; }
    void Show();
    // The player pressed the logo button of the playing ad.
    void Click();
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    bool playing() const { return playing_; }
    double played() const { return played_; }
    int plays() const { return plays_; }
    void Advance(double now, double delta);

  private:
    void SetAvailable(bool available);
    bool initialized_ = false, testMode_ = false, hasUnit_ = false;
    Unit unit_;
    bool available_ = false, playing_ = false, paused_ = false;
    double loadAt_ = -1, played_ = 0, now_ = 0;
    int failuresOwed_ = 0, plays_ = 0;
};

// The desktop stand-in of the maker's ad-guard plugin: it answers `initialize` with the message
// "onInitFinished" after the configured delay, through `deliver` (the game's receiver object).
class AdguardPlugin {
  public:
    static AdguardPlugin& Get();
    static void Reset();

    float answerDelay = 1.f;  // negative: never answers
    std::function<void(const std::string& method, const std::string& text)> deliver;

    void initialize(const std::string& uid, const std::string& token, bool wantsAnswer);
    bool initialized() const { return initialized_; }
    void Advance(double now);

  private:
    bool initialized_ = false;
    bool startPending_ = false;
    double answerAt_ = -1;
    double now_ = 0;
};

// The desktop stand-in of the extra ad network: it only records its start.
class ExtraAdNetwork {
  public:
    struct Config {
        std::string appId;
        bool videoReward = false, customLayout = false, test = false;
    };
    static ExtraAdNetwork& Get();
    static void Reset();
    void Initialize(const Config& config, const std::string& listener);
    bool initialized() const { return initialized_; }
    const Config& config() const { return config_; }

  private:
    bool initialized_ = false;
    Config config_;
};

}  // namespace sdk
