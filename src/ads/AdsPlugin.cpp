// Puts the stand-in ad services into the running game: their frame driver and the house-ad
// screens, which live for the whole run, and their settings. BOLTFALL_AD_SETTINGS names a settings
// file of the stand-ins (see sdk/ads/AdNetworkSettings.h); the --ad-* options of the command line
// come after it, in their order. A bad file is reported and the defaults stay; a bad option stops
// the program before it starts.
#include <cstdlib>

#include "src/ads/AdsPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdOverlay.h"
#include "src/ads/HouseAdCampaigns.h"
#include "src/core/Logger.h"

namespace Zandor {

void ApplyAdSettings(sdk::AdNetworkSettings& settings, const engine::AppConfig& cfg,
                     const char* settingsFile) {
    if (settingsFile) {
        std::string error;
        if (!settings.ApplyOption("--ad-settings", settingsFile, &error)) Logger::Error(error, "[Ads]");
    }
    for (const auto& [name, value] : cfg.moduleOptions) {
        if (!name.starts_with("--ad-")) continue;
        std::string error;
        if (!settings.ApplyOption(name, value, &error)) Logger::Error(error, "[Ads]");
    }
}

namespace {

const char* ValueName(const std::string& option) {
    if (option == "--ad-settings") return "FILE";
    if (option.ends_with("-fill")) return "F";
    if (option.ends_with("-ready")) return "0|1";
    if (option.ends_with("-fail-first")) return "N";
    return "S";
}

const char* Help(const std::string& option) {
    if (option == "--ad-settings") return "settings file of the stand-in ad networks (JSON)";
    if (option == "--ad-close-delay") return "seconds before an interstitial may be closed (3)";
    if (option == "--ad-video-length") return "seconds of a rewarded video (5)";
    if (option == "--ad-reward-delay") return "seconds from a video's end to its reward; < 0: never";
    if (option == "--ad-adguard-delay") return "seconds before the ad guard answers; < 0: never";
    if (option.ends_with("-fill"))
        return "share of requests filled, 0 to 1 (--ad-banner-fill ...: one format)";
    if (option.ends_with("-ready")) return "whether ads are to be had at all";
    if (option.ends_with("-fail-first")) return "the first N requests fail";
    return "seconds before a request is answered";
}

const bool registered = [] {
    for (const std::string& name : sdk::AdNetworkSettings::OptionNames()) {
        // Only the four all-format options are listed in the usage; the per-format ones
        // (--ad-banner-fill ...) follow the same pattern and are told in the README.
        const bool perFormat =
            name.find("-banner-") != std::string::npos || name.find("-interstitial-") != std::string::npos ||
            name.find("-rewarded-") != std::string::npos || name.find("-audio-") != std::string::npos;
        engine::RegisterAppOption({name, ValueName(name), perFormat ? std::string() : Help(name),
                                   [name](const std::string& value, std::string* why) {
                                       sdk::AdNetworkSettings scratch;
                                       return scratch.ApplyOption(name, value, why);
                                   },
                                   perFormat});
    }
    engine::RegisterAppPlugin({"ads",
                               [](engine::World& world, const engine::AppConfig& cfg, SDL_Window*) {
                                   world.GetOrAddSystem<sdk::AdNetworkDriver>();
                                   ApplyAdSettings(sdk::HouseAdNetwork::Get().settings, cfg,
                                                   std::getenv("BOLTFALL_AD_SETTINGS"));
                                   auto* overlay = sdk::HouseAdOverlay::Create(world);
                                   overlay->gameObject().AddComponent<HouseAdCampaigns>();
                                   world.MakePersistent(&overlay->gameObject());
                               },
                               nullptr, nullptr, nullptr});
    return true;
}();

}  // namespace
}  // namespace Zandor
