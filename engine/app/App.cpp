/*
 * Runs the program from command line to exit code. Plugins register themselves in a sorted list;
 * RunApp then parses the arguments, finds the assets folder, opens a window unless headless,
 * builds the World, sets the plugins up and loads the first scene. Each windowed frame passes
 * events to the plugins and then to HandleWindowEvent, advances the world by the measured time and
 * sleeps off the rest of the interval. Shutdown goes the other way: world, plugins in reverse,
 * then window and SDL. A failure before the World exists returns at once, while a later one sets
 * exitCode so that the shutdown still runs.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/app/AppPlugin.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The list is built on first use, so plugins may register during static initialisation, whichever
// source file is initialised first.
std::vector<AppPlugin>& Plugins() {
    static std::vector<AppPlugin> plugins;
    return plugins;
}

// --assets, then $BOLTFALL_ASSETS, then beside the program (build tree), then the install tree.
std::string FindAssets(const AppConfig& cfg, const char* argv0) {
    if (!cfg.assetsDir.empty()) return cfg.assetsDir;
    if (const char* env = std::getenv("BOLTFALL_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The link gives the real program path even when it was started through PATH or a symlink;
    // argv[0] is the fallback. For /opt/game/bin/app the candidates are /opt/game/bin/assets, then
    // /opt/game/share/boltfall/assets, and one counts only if it holds ProjectSettings.json.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    const fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "assets", dir.parent_path() / "share" / "boltfall" / "assets"})
        if (fs::exists(candidate / "ProjectSettings.json", ec)) return candidate.string();
    return {};
}

// The window's icon: Icons/AppIcon.png of the assets folder, when there is one.
void SetWindowIcon(SDL_Window* window, const std::string& assetsDir) {
    const fs::path file = fs::path(assetsDir) / "Icons" / "AppIcon.png";
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    Image icon;
    std::string error;
    if (!Image::LoadPng(file.string(), icon, &error)) {
        Log::Warning("The window icon " + file.string() + " cannot be read: " + error);
        return;
    }
    // The surface borrows the icon's pixels instead of copying them, so icon must outlive it. The
    // pitch is in bytes: a 32 pixel wide icon has rows of 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// A GPU shows itself as a device node under /dev/dri (card0, renderD128, ...).
bool HasGpuDevice() {
    std::error_code ec;
    // With an error_code a missing or unreadable folder ends the loop instead of throwing, and the
    // answer is then false.
    for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

void HandleWindowEvent(World& world, const SDL_Event& e, bool& minimised) {
    if (e.type == SDL_QUIT) world.RequestQuit();
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag keeps pause and resume paired. SDL also sends RESTORED when a maximised
            // window returns to normal size, which must not resume a world that was never paused.
            if (!minimised) world.NotifyPause(true);
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (minimised) world.NotifyPause(false);
            minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            world.RequestQuit();
            break;
        default:
            break;
    }
}
}  // namespace

// Plugins are set up in this order and shut down in reverse: folders and preferences first, so
// that every other module finds them, and closed last. Each module installs the systems it needs
// itself, and their order within a frame comes from World's table, not from this list. Plugins
// not listed follow in registration order.
constexpr std::string_view kPluginOrder[] = {
    "storage", "render", "audio", "vibration", "pointer input and animation", "ui", "url"};

void RegisterAppPlugin(AppPlugin plugin) {
    auto& list = Plugins();
    list.push_back(std::move(plugin));
    // The rank is the position in kPluginOrder: "storage" is 0, "url" is 6, and an unlisted name
    // gets 7, the end. The stable sort keeps plugins of equal rank in registration order.
    auto rank = [](const AppPlugin& p) {
        return std::find(std::begin(kPluginOrder), std::end(kPluginOrder), p.name) - std::begin(kPluginOrder);
    };
    std::stable_sort(list.begin(), list.end(), [&](auto& a, auto& b) { return rank(a) < rank(b); });
}

int RunApp(int argc, char** argv, const char* title) {
    StartupTrace::Mark("app: main");
    AppConfig cfg;
    // 1 ends the program successfully without running, 2 prints the usage and exits with 2, and
    // any other result carries on.
    switch (ParseAppArgs(argc, argv, cfg)) {
        case 1:
            return 0;
        case 2:
            std::fputs(AppUsage(argv[0]).c_str(), stderr);
            return 2;
        default:
            break;
    }
    cfg.assetsDir = FindAssets(cfg, argv[0]);
    if (cfg.assetsDir.empty()) {
        Log::Error("Cannot find the game's assets folder: pass --assets DIR");
        return 1;
    }

    SDL_Window* window = nullptr;
    if (!cfg.headless) {
        auto unset = [](const char* name) {
            const char* v = std::getenv(name);
            return !v || !*v;
        };
        // Said before SDL starts, since its display probes print lines of their own.
        if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
            Log::Error(
                "Cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset); try --headless");
            return 1;
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Cannot open a window (") + SDL_GetError() + "); try --headless");
            return 1;
        }
        StartupTrace::Mark("app: video");
        // Without a display SDL quietly falls back to a driver that shows nothing, and the game
        // would run unseen for ever.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            Log::Error(std::string("Cannot open a window: no display (video driver '") +
                       (driver ? driver : "none") + "'); try --headless");
            SDL_Quit();
            return 1;
        }
        // No high-DPI back buffer: pointer events and the picture then share one pixel grid.
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                                  cfg.height, SDL_WINDOW_RESIZABLE);
        if (!window) {
            Log::Error(std::string("Cannot open a window (") + SDL_GetError() + "); try --headless");
            SDL_Quit();
            return 1;
        }
        SetWindowIcon(window, cfg.assetsDir);
        // Auto must be settled before the plugins are set up, since they receive cfg. An explicit
        // choice is left as it is.
        if (cfg.renderer == WindowRenderer::Auto)
            cfg.renderer = HasGpuDevice() ? WindowRenderer::Accelerated : WindowRenderer::Software;
        StartupTrace::Mark("app: window");
    }

    int exitCode = 0;
    {
        // The block destroys the world before the window and SDL go.
        World::Options options;
        options.assetsDir = cfg.assetsDir;
        options.seed = cfg.seed;
        World world(options);
        StartupTrace::Mark("app: world");
        for (auto& p : Plugins())
            if (p.setup) {
                p.setup(world, cfg, window);
                StartupTrace::Mark("app: plugin " + p.name);
            }

        // A scene given in the configuration wins over the first of the build list; with neither,
        // the name stays empty and is reported below.
        const std::string first = !cfg.scene.empty() ? cfg.scene
                                  : world.settings().buildScenes.empty()
                                      ? std::string()
                                      : world.settings().buildScenes.front();
        if (first.empty() && !world.settings().loadError.empty()) {
            // Already logged when the file was there but unusable; a missing one is said here.
            Log::Error("Cannot use the assets folder '" + cfg.assetsDir + "': " + world.settings().loadError);
            exitCode = 1;
        } else if (first.empty() || !world.scenes().LoadScene(first)) {
            Log::Error(first.empty() ? "The build list of scenes is empty"
                                     : "Cannot start scene '" + first + "'");
            exitCode = 1;
        }
        StartupTrace::Mark("app: first scene loaded");

        bool minimised = false;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int frame = 0; exitCode == 0 && !world.quitRequested() && (cfg.frames < 0 || frame < cfg.frames);
             ++frame) {
            // With frames = 5 the last is frame 4; a negative count runs until something requests
            // quit.
            const bool lastFrame = cfg.frames >= 0 && frame == cfg.frames - 1;
            if (cfg.headless) {
                // Headless frames take a fixed interval and neither poll events nor sleep, so they
                // run as fast as they can and do not depend on the clock.
                world.Frame(World::kHeadlessInterval, lastFrame && !cfg.screenshot.empty());
                continue;
            }
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                // Plugins see each event first, in plugin order, before it can pause the world or
                // request quit.
                for (auto& p : Plugins())
                    if (p.event) p.event(world, e);
                HandleWindowEvent(world, e, minimised);
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            // Measured from one frame to the next, so it includes the previous sleep. The count
            // starts after the scene has loaded, which keeps loading time out of the first frame.
            const double dt = static_cast<double>(now - last) / freq;
            last = now;
            world.Frame(dt, !minimised);
            if (frame == 0) StartupTrace::Mark("app: first frame");
            const int fps = world.clock().targetFrameRate > 0 ? world.clock().targetFrameRate : 60;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // At 60 frames a second and 5 ms spent, about 11.67 ms remain and SDL_Delay gets 11.
            // Rounding down avoids asking for more than is left, and a remainder of 1 ms or less
            // is not slept.
            const double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }

        // Taken before Shutdown, while the world and plugins are still up. Plugins are asked in
        // order until one reports success.
        if (exitCode == 0 && !cfg.screenshot.empty()) {
            bool written = false;
            for (auto& p : Plugins())
                if (!written && p.screenshot) written = p.screenshot(world, cfg.screenshot);
            if (!written) {
                Log::Error("Cannot write the screenshot '" + cfg.screenshot + "'");
                exitCode = 1;
            }
        }
        // Reached after a failed scene load too, because a non-zero exitCode only skips the loop.
        // Plugins shut down after the world but still receive it, so it must stay alive until they
        // finish.
        world.Shutdown();
        for (auto it = Plugins().rbegin(); it != Plugins().rend(); ++it)
            if (it->shutdown) it->shutdown(world);
    }
    // In a headless run window is null and SDL was not started here, so there is nothing to close.
    if (window) {
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    return exitCode;
}

}  // namespace engine
