// Wires the engine's modules into the program: folders, saved preferences, pictures, sound,
// opening addresses.
#include <SDL.h>

#include "engine/app/AppPlugin.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesAutoSave.h"

namespace engine {
namespace {

// Initialising this constant is what runs the registrations, before main starts. The fields are
// given by position (name, setup, event, screenshot, shutdown), and a nullptr leaves that hook
// empty, so it must be tested before it is called.
const bool registered = [] {
    RegisterAppPlugin({"storage",
                       [](World& world, const AppConfig& cfg, SDL_Window*) {
                           // Without --data-dir the default folder stays in force. Both folders
                           // are set before Install, so whatever it does already sees them.
                           if (!cfg.dataDir.empty()) Paths::SetPersistentDataPath(cfg.dataDir);
                           Paths::SetAssetsPath(cfg.assetsDir);
                           PreferencesAutoSave::Install(world);
                       },
                       nullptr, nullptr, [](World&) { Preferences::CloseDefault(); }});
    RegisterAppPlugin(
        {"render",
         [](World& world, const AppConfig& cfg, SDL_Window* window) {
             auto& render = world.GetOrAddSystem<RenderSystem>();
             // Comparing with Software alone is enough because RunApp has settled Auto by now. A
             // window that cannot be used ends the run through a quit request, not an exception.
             if (window && !render.UseWindow(window, cfg.renderer == WindowRenderer::Software))
                 world.RequestQuit();
             // With no window to take a size from, the picture gets the configured one.
             if (!window) render.SetResolution(cfg.width, cfg.height);
         },
         nullptr, [](World& world, const std::string& file) { return RenderSystem::Screenshot(world, file); },
         nullptr});
    RegisterAppPlugin({"audio",
                       [](World& world, const AppConfig& cfg, SDL_Window*) {
                           // Decided by cfg.headless, whereas the render and url plugins go by the
                           // window pointer.
                           AudioSystem::Install(
                               world, cfg.headless ? AudioBackendKind::Null : AudioBackendKind::Sdl);
                       },
                       nullptr, nullptr, nullptr});
    // Addresses open in the desktop's browser only when there is a desktop to show them on.
    RegisterAppPlugin({"url",
                       [](World&, const AppConfig&, SDL_Window* window) {
                           if (!window) {
                               UrlOpener::SetOpener(nullptr);
                               return;
                           }
                           UrlOpener::SetOpener([](const std::string& address) {
                               // SDL reports success as 0, which is turned into the true that the
                               // opener returns.
                               if (SDL_OpenURL(address.c_str()) == 0) return true;
                               Log::Error(std::string("SDL_OpenURL: ") + SDL_GetError());
                               return false;
                           });
                       },
                       nullptr, nullptr, [](World&) { UrlOpener::SetOpener(nullptr); }});
    return true;
}();

}  // namespace
}  // namespace engine
