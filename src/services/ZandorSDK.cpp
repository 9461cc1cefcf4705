#include "src/services/ZandorSDK.h"

#include <exception>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "sdk/native/AndroidSDK.h"
#include "sdk/native/DesktopActivity.h"
#include "sdk/native/MuteDetector.h"
#include "sdk/native/Toast.h"
#include "src/core/SoundSystem.h"

namespace Zandor {
namespace {

// The plugin objects of this run. The activity belongs to the program; the plugin objects are
// made on first use and kept until Reset.
struct Bridge {
    std::unique_ptr<sdk::AndroidSDK> androidSDK;
    std::unique_ptr<sdk::MuteDetector> muteDetector;
    std::mutex toastMutex;  // the text is written by any thread, read by the toast task
    std::string toastText;
    std::shared_ptr<sdk::Toast> toast;
    const sdk::DesktopActivity* toastActivity = nullptr;
};

Bridge& State() {
    static Bridge bridge;
    return bridge;
}

// The context of the running program; without one (tools, tests) the process's own environment.
const sdk::DesktopContext& Context() {
    static const sdk::DesktopContext fallback;
    const sdk::DesktopActivity* activity = sdk::DesktopActivity::Current();
    return activity ? activity->GetApplicationContext() : fallback;
}

sdk::AndroidSDK& Plugin() {
    auto& plugin = State().androidSDK;
    if (!plugin) plugin = std::make_unique<sdk::AndroidSDK>();
    return *plugin;
}

// The sound system asks whether another application plays audio through here.
const bool wired = [] {
    SoundSystem::SetOtherAudioQuery(&ZandorSDK::IsOtherAudioSourcesPlaying);
    return true;
}();

}  // namespace

std::string ZandorSDK::GetCountryCode() {
    return Plugin().GetCountryCode(Context());
}

std::string ZandorSDK::GetAdvertisingIdentifier() {
    return Plugin().GetAdvertisingId(Context());
}

void ZandorSDK::SetupSoundModeDetector() {
    sdk::DesktopActivity* activity = sdk::DesktopActivity::Current();
    if (!activity) {
        engine::Log::Error("[Zandor]No running program to detect the sound mode in");
        return;
    }
    auto& detector = State().muteDetector;
    if (!detector) detector = std::make_unique<sdk::MuteDetector>();
    detector->Setup(*activity);
}

void ZandorSDK::StartListeningSoundModeChange() {
    if (auto& detector = State().muteDetector) detector->StartListeningSoundModeChange();
}

void ZandorSDK::StopListeningSoundModeChange() {
    if (auto& detector = State().muteDetector) detector->StopListeningSoundModeChange();
}

std::string ZandorSDK::GetSoundMode() {
    auto& detector = State().muteDetector;
    return detector ? detector->GetSoundMode() : std::string();
}

sdk::MuteDetector* ZandorSDK::SoundModeDetector() {
    return State().muteDetector.get();
}

bool ZandorSDK::IsInternetConnected() {
    const sdk::DesktopContext& context = Context();
    return !context.offline && sdk::HasDefaultRoute(context.routeTables);
}

bool ZandorSDK::IsAppInstalled(const std::string& bundleID) {
    try {
        return sdk::DesktopPackageManager(Context()).GetLaunchIntentForPackage(bundleID).has_value();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("exception ") + e.what());
        return false;
    }
}

void ZandorSDK::ShowToast(const std::string& message) {
    sdk::DesktopActivity* activity = sdk::DesktopActivity::Current();
    if (!activity) {
        engine::Log::Error("[Zandor]No running program to show the toast \"" + message + "\" in");
        return;
    }
    {
        std::lock_guard lock(State().toastMutex);
        State().toastText = message;
    }
    // Every task shows the latest text: two toasts before the first task ran show the second twice.
    activity->RunOnUiThread([activity] {
        // The program may have ended (and its activity with it) before the queue ran.
        if (sdk::DesktopActivity::Current() != activity) return;
        engine::Log::Info("Running on UI thread");
        Bridge& b = State();
        std::string text;
        {
            std::lock_guard lock(b.toastMutex);
            text = b.toastText;
        }
        if (!b.toast || b.toastActivity != activity) {
            b.toast = sdk::Toast::MakeText(*activity, text, sdk::Toast::LENGTH_SHORT);
            b.toastActivity = activity;
        } else {
            b.toast->SetText(text);
        }
        b.toast->Show();
    });
}

void ZandorSDK::Reset() {
    Bridge& b = State();
    b.androidSDK.reset();
    b.muteDetector.reset();
    std::lock_guard lock(b.toastMutex);
    b.toastText.clear();
    b.toast.reset();
    b.toastActivity = nullptr;
}

}  // namespace Zandor
