#pragma once

#include "engine/app/AppPlugin.h"
#include "sdk/ads/AdNetworkSettings.h"

namespace Zandor {

// The stand-in ad networks' settings of a run: the file named by `settingsFile` (the program
// passes $BOLTFALL_AD_SETTINGS; nullptr for none), then the command line's --ad-* options in their
// order. A bad file or value is logged and changes nothing of its own.
void ApplyAdSettings(sdk::AdNetworkSettings& settings, const engine::AppConfig& cfg,
                     const char* settingsFile);

}  // namespace Zandor
