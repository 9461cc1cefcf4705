// Hands the command line's service settings (--api-url, --api-token) to the game's settings.
#include "engine/app/AppPlugin.h"
#include "src/services/GameInfo.h"

namespace Zandor {
namespace {
const bool registered = [] {
    engine::RegisterAppPlugin({"services",
                               [](engine::World&, const engine::AppConfig& cfg, SDL_Window*) {
                                   GameInfo::SetOverrides(cfg.apiUrl, cfg.apiToken);
                               },
                               nullptr, nullptr, nullptr});
    return true;
}();
}  // namespace
}  // namespace Zandor
