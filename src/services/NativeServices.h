#pragma once

#include <functional>
#include <string>

namespace Zandor {

// What the maker services ask of the device: connection, country, advertising identifier,
// installed applications, and opening a store address. Each answer comes from the native bridge
// (ZandorSDK) unless a hook replaces it (tests). Addresses open through the engine's UrlOpener
// (the browser on the desktop, the log when headless).
class NativeServices {
  public:
    struct Hooks {
        std::function<bool()> isInternetConnected{};
        std::function<std::string()> countryCode{};            // may throw: logged by the caller
        std::function<std::string()> advertisingIdentifier{};  // may throw: logged by the caller
        std::function<bool(const std::string&)> isAppInstalled{};
        std::function<void(const std::string&)> openUrl{};
    };
    // Replaces the hooks that are set in `hooks`; Reset() restores every default.
    static void SetHooks(Hooks hooks);
    static void Reset();

    static bool IsInternetConnected();
    static std::string GetCountryCode();
    static std::string GetAdvertisingIdentifier();
    static bool IsAppInstalled(const std::string& bundleId);
    static void OpenURL(const std::string& url);
};

}  // namespace Zandor
