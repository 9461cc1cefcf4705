#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;

// How the window's pictures reach the screen.
//   Auto         the GPU's renderer when the machine has a GPU device node (/dev/dri), else
//                Software: without one the GPU interface could only be a software rasteriser,
//                whose loading alone costs more than the whole first frame, and which then
//                spends several times the CPU of SDL's own software renderer on every frame
//   Software     SDL's software renderer, blitting into the window
//   Accelerated  SDL's GPU renderer (software rendering when none can be made)
enum class WindowRenderer { Auto, Software, Accelerated };

// What the program was started with.
struct AppConfig {
    bool headless = false;
    int frames = -1;  // -1: run until quit
    std::string screenshot;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string scene;  // start here instead of the boot scene
    int width = 540;
    int height = 960;
    // RunApp settles Auto before the plugins are set up.
    WindowRenderer renderer = WindowRenderer::Auto;
    // The game's service server (base address) and its access token; empty keeps the game's own
    // settings.
    std::string apiUrl;
    std::string apiToken;
    // Act as if the machine had no network, whatever its routes say.
    bool offline = false;
    // The options that modules registered (RegisterAppOption), with their values, in the order
    // the command line gave them; each value already passed its option's check.
    std::vector<std::pair<std::string, std::string>> moduleOptions;
};

// An option a module adds to the program's command line. It takes one value, which `check`
// judges while the command line is read: a refused value stops the program with status 2 and the
// reason, like a bad value of the program's own options.
struct AppOption {
    std::string name;       // "--ad-fill"
    std::string valueName;  // shown in the usage: "--ad-fill F"
    std::string help;       // one line
    std::function<bool(const std::string& value, std::string* why)> check;
    // Left out of the usage (a family of options the first of which is listed).
    bool hidden = false;
};

// From a static initialiser, like RegisterAppPlugin. A name the program or another module already
// uses is a programming error and throws.
void RegisterAppOption(AppOption option);

// Reads the command line into cfg: 0 read, 1 help shown (on stdout), 2 bad options (said on
// stderr, naming the option and the value; the caller prints the usage).
int ParseAppArgs(int argc, char** argv, AppConfig& cfg);
// The usage text, the modules' options included.
std::string AppUsage(const char* program);

// Engine modules plug into the program without the program knowing them: each registers a plugin
// from a static initialiser (libraries are linked whole).
struct AppPlugin {
    std::string name;  // its place in the set-up order comes from the list in App.cpp
    // After the world exists, before the first scene loads. window is nullptr when headless.
    std::function<void(World&, const AppConfig&, SDL_Window* window)> setup;
    // Each window event, before the program looks at it.
    std::function<void(World&, const SDL_Event&)> event;
    // Writes the last frame to a PNG file; returns false (error logged) when it cannot.
    std::function<bool(World&, const std::string& file)> screenshot;
    // Before the world is destroyed.
    std::function<void(World&)> shutdown;
};

void RegisterAppPlugin(AppPlugin plugin);

// Parses the command line, makes the world, loads the boot scene (build index 0) and runs frames.
// Returns the process exit code: 0, 1 on a fault at start-up, 2 on bad options.
int RunApp(int argc, char** argv, const char* title);

}  // namespace engine
