// Wires the engine's modules into the program: folders, saved preferences, pictures, sound.
#include "engine/app/AppPlugin.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesAutoSave.h"

namespace engine {
namespace {

const bool registered = [] {
    RegisterAppPlugin({"storage",
                       [](World& world, const AppConfig& cfg, SDL_Window*) {
                           if (!cfg.dataDir.empty()) Paths::SetPersistentDataPath(cfg.dataDir);
                           Paths::SetAssetsPath(cfg.assetsDir);
                           PreferencesAutoSave::Install(world);
                       },
                       nullptr, nullptr, [](World&) { Preferences::CloseDefault(); }});
    RegisterAppPlugin(
        {"render",
         [](World& world, const AppConfig& cfg, SDL_Window* window) {
             auto& render = world.GetOrAddSystem<RenderSystem>();
             if (window && !render.UseWindow(window)) world.RequestQuit();
             if (!window) render.SetResolution(cfg.width, cfg.height);
         },
         nullptr, [](World& world, const std::string& file) { return RenderSystem::Screenshot(world, file); },
         nullptr});
    RegisterAppPlugin({"audio",
                       [](World& world, const AppConfig& cfg, SDL_Window*) {
                           AudioSystem::Install(
                               world, cfg.headless ? AudioBackendKind::Null : AudioBackendKind::Sdl);
                       },
                       nullptr, nullptr, nullptr});
    return true;
}();

}  // namespace
}  // namespace engine
