#pragma once

#include <cstdint>
#include <string>

namespace sdk {
class MuteDetector;
}

namespace Zandor {

enum class AuthorizationTrackingStatus : std::int32_t {
    NOT_DETERMINED = 0,
    RESTRICTED = 1,
    DENIED = 2,
    AUTHORIZED = 3,
};

// The one door from the game to the maker's native plugin and the device services it needs: the
// country and advertising identifier, the ringer's sound mode and its changes, whether the network
// is reachable and another application is installed, and short notices (toasts). On the desktop
// the plugin is the stand-in of sdk/native; the tracking-authorisation and store calls have fixed
// answers. Main thread, except where noted.
//
// The plugin's answers and messages to the game (OnSoundModeChanged to the boot object, ...) come
// through the activity's main-thread queue, drained between frames.
class ZandorSDK {
  public:
    static constexpr const char* VERSION = "0.7.9_sub";

    static std::string GetCountryCode();
    static std::string GetAdvertisingIdentifier();

    // Makes the sound-mode detector (once) and prepares it. Before that the mode reads "" and the
    // listening calls do nothing.
    static void SetupSoundModeDetector();
    static void StartListeningSoundModeChange();
    static void StopListeningSoundModeChange();
    static std::string GetSoundMode();
    // The detector, for the desktop's own reports of a changed mode; nullptr before set-up.
    static sdk::MuteDetector* SoundModeDetector();

    // True while the machine has a default route, unless the program runs with --offline.
    static bool IsInternetConnected();
    // True when `<bundleID>.desktop` exists in the XDG application folders. The identifier comes
    // from the server: anything but letters, digits, dots, dashes and underscores answers false.
    // A folder that cannot be read is logged ("exception ...") and answers false.
    static bool IsAppInstalled(const std::string& bundleID);
    // A short notice over the game for two seconds; a second toast replaces the text of the first.
    // Safe from any thread: the notice is updated on the main thread between frames, with the
    // latest text.
    static void ShowToast(const std::string& message);

    static std::string GetVersion() { return VERSION; }
    static AuthorizationTrackingStatus GetAuthorizationTrackingStatus() {
        return AuthorizationTrackingStatus::AUTHORIZED;
    }
    static bool IsAdvertisingTrackingEnabled() { return false; }
    static bool IsOtherAudioSourcesPlaying() { return false; }
    static void RequestAuthorizationTracking() {}
    static void ShowReview() {}
    static void SkAdNetworkUpdateConversionValue(int) {}
    static void SkAdNetworkRegisterAppForNetworkAttribution() {}

    // Forgets the plugin objects made so far (each program run, and tests, start afresh).
    static void Reset();
};

}  // namespace Zandor
