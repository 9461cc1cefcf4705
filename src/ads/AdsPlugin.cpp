// Puts the stand-in ad services into the running game: their frame driver and the house-ad
// screens, which live for the whole run. BOLTFALL_AD_SETTINGS names a settings file of the
// stand-ins (see sdk/ads/AdNetworkSettings.h); a bad file is reported and the defaults stay.
#include <cstdlib>

#include "engine/app/AppPlugin.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdOverlay.h"
#include "src/core/Logger.h"

namespace Zandor {
namespace {
const bool registered = [] {
    engine::RegisterAppPlugin(
        {"ads",
         [](engine::World& world, const engine::AppConfig&, SDL_Window*) {
             world.GetOrAddSystem<sdk::AdNetworkDriver>();
             if (const char* file = std::getenv("BOLTFALL_AD_SETTINGS")) {
                 std::string error;
                 if (!sdk::HouseAdNetwork::Get().settings.ApplyOption("--ad-settings", file, &error))
                     Logger::Error(error, "[Ads]");
             }
             auto* overlay = sdk::HouseAdOverlay::Create(world);
             world.MakePersistent(&overlay->gameObject());
         },
         nullptr, nullptr, nullptr});
    return true;
}();
}  // namespace
}  // namespace Zandor
