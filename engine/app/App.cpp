#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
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
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::vector<AppPlugin>& Plugins() {
    static std::vector<AppPlugin> plugins;
    return plugins;
}

const char* const kUsage =
    "Usage: %s [options]\n"
    "  --headless           run without a window, a fixed 1/60 s per frame\n"
    "  --frames N           stop after N frames\n"
    "  --screenshot FILE    write the last frame to FILE (PNG)\n"
    "  --seed N             seed of the random generator (default 1)\n"
    "  --data-dir DIR       folder for saved data (default: the XDG data home)\n"
    "  --assets DIR         folder of the game's assets\n"
    "  --scene SCENE        start in this scene instead of the boot scene: a name from the\n"
    "                       build list or a scene file's path inside the assets folder\n"
    "  --size WxH           window size in pixels, 64 to 8192 a side (default 540x960)\n"
    "  --api-url URL        base address of the service server (default: offline)\n"
    "  --api-token TOKEN    access token for the service server\n"
    "  --offline            behave as if there were no network connection\n"
    "  --help               show this help\n";

template <class T>
bool ParseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

// Largest window or picture side: 8192 x 8192 pixels already take 256 MB per frame buffer.
constexpr int kMaxSide = 8192;
constexpr int kMinSide = 64;

// 0 parsed, 1 help shown, 2 bad options (said on stderr, naming the option and the value).
int ParseArgs(int argc, char** argv, AppConfig& cfg) {
    auto bad = [&](const std::string& option, const char* value, const std::string& why) {
        if (value)
            std::fprintf(stderr, "%s: bad value '%s' for %s: %s\n", argv[0], value, option.c_str(),
                         why.c_str());
        else
            std::fprintf(stderr, "%s: %s needs a value\n", argv[0], option.c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = nullptr;
        auto value = [&] {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        auto text = [&](std::string& out) {
            if (!value()) return bad(a, nullptr, "");
            if (!*v) return bad(a, v, "must not be empty");
            out = v;
            return 0;
        };
        if (a == "--help" || a == "-h") {
            std::printf(kUsage, argv[0]);
            return 1;
        } else if (a == "--headless") {
            cfg.headless = true;
        } else if (a == "--offline") {
            cfg.offline = true;
        } else if (a == "--frames") {
            if (!value()) return bad(a, nullptr, "");
            if (!ParseNumber(v, cfg.frames) || cfg.frames < 0)
                return bad(a, v, "expected a whole number >= 0");
        } else if (a == "--seed") {
            if (!value()) return bad(a, nullptr, "");
            if (!ParseNumber(v, cfg.seed)) return bad(a, v, "expected a whole number >= 0");
        } else if (a == "--screenshot") {
            if (int r = text(cfg.screenshot)) return r;
        } else if (a == "--data-dir") {
            if (int r = text(cfg.dataDir)) return r;
        } else if (a == "--assets") {
            if (int r = text(cfg.assetsDir)) return r;
        } else if (a == "--scene") {
            if (int r = text(cfg.scene)) return r;
        } else if (a == "--api-url") {
            std::string url;
            if (int r = text(url)) return r;
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                return bad(a, v, "expected an http:// or https:// address");
            cfg.apiUrl = url;
        } else if (a == "--api-token") {
            if (!value()) return bad(a, nullptr, "");
            cfg.apiToken = v;
        } else if (a == "--size") {
            if (!value()) return bad(a, nullptr, "");
            const std::string s = v;
            const auto x = s.find('x');
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), cfg.width) ||
                !ParseNumber(s.substr(x + 1).c_str(), cfg.height))
                return bad(a, v, "expected WIDTHxHEIGHT in pixels, such as 540x960");
            if (cfg.width < kMinSide || cfg.height < kMinSide || cfg.width > kMaxSide ||
                cfg.height > kMaxSide)
                return bad(a, v,
                           "each side must be " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + " pixels");
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\n", argv[0], a.c_str());
            return 2;
        }
    }
    return 0;
}

// --assets, then $BOLTFALL_ASSETS, then beside the program (build tree), then the install tree.
std::string FindAssets(const AppConfig& cfg, const char* argv0) {
    if (!cfg.assetsDir.empty()) return cfg.assetsDir;
    if (const char* env = std::getenv("BOLTFALL_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    const fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "assets", dir.parent_path() / "share" / "boltfall" / "assets"})
        if (fs::exists(candidate / "ProjectSettings.json", ec)) return candidate.string();
    return {};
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
    auto rank = [](const AppPlugin& p) {
        return std::find(std::begin(kPluginOrder), std::end(kPluginOrder), p.name) - std::begin(kPluginOrder);
    };
    std::stable_sort(list.begin(), list.end(), [&](auto& a, auto& b) { return rank(a) < rank(b); });
}

int RunApp(int argc, char** argv, const char* title) {
    AppConfig cfg;
    switch (ParseArgs(argc, argv, cfg)) {
        case 1:
            return 0;
        case 2:
            std::fprintf(stderr, kUsage, argv[0]);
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
    }

    int exitCode = 0;
    {
        World::Options options;
        options.assetsDir = cfg.assetsDir;
        options.seed = cfg.seed;
        World world(options);
        for (auto& p : Plugins())
            if (p.setup) p.setup(world, cfg, window);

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

        bool minimised = false;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int frame = 0; exitCode == 0 && !world.quitRequested() && (cfg.frames < 0 || frame < cfg.frames);
             ++frame) {
            const bool lastFrame = cfg.frames >= 0 && frame == cfg.frames - 1;
            if (cfg.headless) {
                world.Frame(World::kHeadlessInterval, lastFrame && !cfg.screenshot.empty());
                continue;
            }
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                for (auto& p : Plugins())
                    if (p.event) p.event(world, e);
                HandleWindowEvent(world, e, minimised);
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = static_cast<double>(now - last) / freq;
            last = now;
            world.Frame(dt, !minimised);
            const int fps = world.clock().targetFrameRate > 0 ? world.clock().targetFrameRate : 60;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            const double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }

        if (exitCode == 0 && !cfg.screenshot.empty()) {
            bool written = false;
            for (auto& p : Plugins())
                if (!written && p.screenshot) written = p.screenshot(world, cfg.screenshot);
            if (!written) {
                Log::Error("Cannot write the screenshot '" + cfg.screenshot + "'");
                exitCode = 1;
            }
        }
        world.Shutdown();
        for (auto it = Plugins().rbegin(); it != Plugins().rend(); ++it)
            if (it->shutdown) it->shutdown(world);
    }
    if (window) {
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    return exitCode;
}

}  // namespace engine
