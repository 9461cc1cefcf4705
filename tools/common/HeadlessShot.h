#pragma once

// What the headless picture tools share: a data folder of their own, so that a picture never
// depends on this machine's progress or coins, and a world with the systems the views need.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiSystem.h"

namespace tools {

// The persistent data folder for one run: `dir` when given (kept afterwards), otherwise a fresh
// temporary folder removed at the end. The preference store is closed before the folder goes.
class ShotDataFolder {
  public:
    ShotDataFolder(const std::string& dir, const char* prefix)
        : path_(dir.empty() ? std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))
                            : std::filesystem::path(dir)),
          temporary_(dir.empty()) {
        std::filesystem::create_directories(path_);
        engine::Paths::SetPersistentDataPath(path_.string());
    }
    ~ShotDataFolder() {
        engine::Preferences::CloseDefault();
        std::error_code ignored;
        if (temporary_) std::filesystem::remove_all(path_, ignored);
    }
    ShotDataFolder(const ShotDataFolder&) = delete;
    ShotDataFolder& operator=(const ShotDataFolder&) = delete;

  private:
    std::filesystem::path path_;
    bool temporary_;
};

// The screen of width x height pixels with the render, animation, input and UI systems.
inline void AddViewSystems(engine::World& world, int width, int height) {
    world.GetOrAddSystem<engine::RenderSystem>().SetResolution(width, height);
    world.GetOrAddSystem<engine::AnimatorSystem>();
    world.GetOrAddSystem<engine::InputSystem>().defaultView().screenSize =
        engine::Vec2(static_cast<float>(width), static_cast<float>(height));
    world.GetOrAddSystem<engine::UiSystem>();
}

}  // namespace tools
