#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// Desktop stand-in for the social-login service, of which the game uses only the "application
// active" report and the app-event log. Initialising completes at once; the app events are kept
// (the last 1000) and written to the log when debug logging is switched on.
class SocialLogin {
  public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
    };

    static bool IsInitialized();
    static void Init(const std::function<void()>& done);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum);

    static const std::vector<AppEvent>& AppEvents();
    static int ActivationCount();
    static void SetDebugLogging(bool on);
    static void Reset();
};

}  // namespace sdk
