#pragma once

#include <cstdint>
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;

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
    // The game's service server (base address) and its access token; empty keeps the game's own
    // settings.
    std::string apiUrl;
    std::string apiToken;
    // Act as if the machine had no network, whatever its routes say.
    bool offline = false;
};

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
