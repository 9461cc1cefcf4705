// Gives the program its activity: made when the world exists, with the command line's --offline,
// and gone before the world is.
#include <memory>

#include "engine/app/AppPlugin.h"
#include "sdk/native/DesktopActivity.h"

namespace sdk {
namespace {
std::unique_ptr<DesktopActivity>& Activity() {
    static std::unique_ptr<DesktopActivity> activity;
    return activity;
}

const bool registered = [] {
    engine::RegisterAppPlugin({"native plugin",
                               [](engine::World& world, const engine::AppConfig& cfg, SDL_Window*) {
                                   DesktopContext context;
                                   context.offline = cfg.offline;
                                   Activity() = std::make_unique<DesktopActivity>(world, std::move(context));
                               },
                               nullptr, nullptr, [](engine::World&) { Activity().reset(); }});
    return true;
}();
}  // namespace
}  // namespace sdk
