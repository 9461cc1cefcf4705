#include "src/services/NativeServices.h"

#include <cstdlib>

#include "src/core/Logger.h"

namespace Zandor {
namespace {
NativeServices::Hooks& Current() {
    static NativeServices::Hooks hooks;
    return hooks;
}

// "de_AT.UTF-8@euro" -> "AT"; "C", "POSIX" and unset give "".
std::string LocaleTerritory() {
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string locale = value;
        const auto underscore = locale.find('_');
        if (underscore == std::string::npos) return {};
        const auto end = locale.find_first_of(".@", underscore);
        return locale.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    }
    return {};
}
}  // namespace

void NativeServices::SetHooks(Hooks hooks) {
    Hooks& h = Current();
    if (hooks.isInternetConnected) h.isInternetConnected = std::move(hooks.isInternetConnected);
    if (hooks.countryCode) h.countryCode = std::move(hooks.countryCode);
    if (hooks.advertisingIdentifier) h.advertisingIdentifier = std::move(hooks.advertisingIdentifier);
    if (hooks.isAppInstalled) h.isAppInstalled = std::move(hooks.isAppInstalled);
    if (hooks.openUrl) h.openUrl = std::move(hooks.openUrl);
}

void NativeServices::Reset() {
    Current() = Hooks{};
}

bool NativeServices::IsInternetConnected() {
    return Current().isInternetConnected ? Current().isInternetConnected() : true;
}

std::string NativeServices::GetCountryCode() {
    return Current().countryCode ? Current().countryCode() : LocaleTerritory();
}

std::string NativeServices::GetAdvertisingIdentifier() {
    return Current().advertisingIdentifier ? Current().advertisingIdentifier() : std::string();
}

bool NativeServices::IsAppInstalled(const std::string& bundleId) {
    return Current().isAppInstalled ? Current().isAppInstalled(bundleId) : false;
}

void NativeServices::OpenURL(const std::string& url) {
    if (Current().openUrl) {
        Current().openUrl(url);
        return;
    }
    Logger::Important("Open URL: " + url, Logger::TAG);
}

}  // namespace Zandor
