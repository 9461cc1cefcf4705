/*
 * Answers questions about the device by sending each call either to a replaceable hook or to its
 * default, ZandorSDK or the engine's UrlOpener. The hooks sit in one static object shared by the
 * whole process and are looked up at every call, so a change takes effect from the next call on.
 */
#include "src/services/NativeServices.h"

#include "engine/core/UrlOpener.h"
#include "src/services/ZandorSDK.h"

namespace Zandor {
namespace {
NativeServices::Hooks& Current() {
    static NativeServices::Hooks hooks;
    return hooks;
}

}  // namespace

// Merges instead of overwriting: an empty member of the argument leaves the current hook in place.
// A single hook therefore can't be cleared this way; Reset drops them all, and the wanted ones
// must then be set again.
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
    return Current().isInternetConnected ? Current().isInternetConnected() : ZandorSDK::IsInternetConnected();
}

std::string NativeServices::GetCountryCode() {
    return Current().countryCode ? Current().countryCode() : ZandorSDK::GetCountryCode();
}

std::string NativeServices::GetAdvertisingIdentifier() {
    return Current().advertisingIdentifier ? Current().advertisingIdentifier()
                                           : ZandorSDK::GetAdvertisingIdentifier();
}

bool NativeServices::IsAppInstalled(const std::string& bundleId) {
    return Current().isAppInstalled ? Current().isAppInstalled(bundleId)
                                    : ZandorSDK::IsAppInstalled(bundleId);
}

void NativeServices::OpenURL(const std::string& url) {
    if (Current().openUrl) {
        Current().openUrl(url);
        // Without this return the address would be opened twice, by the hook and by the engine.
        return;
    }
    engine::UrlOpener::Open(url);
}

}  // namespace Zandor
