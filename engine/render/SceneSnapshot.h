#pragma once

#include <string>

namespace engine {

class World;

// Pictures of scene files without a window (tests, tools, documentation).
namespace SceneSnapshot {

// Loads the scene (asset path or build name) into the world, runs `frames` headless frames and
// writes the last one as a PNG. False, error logged, when the scene does not load or the file
// cannot be written.
bool Render(World& world, const std::string& scene, const std::string& pngPath, int frames = 1);

// The same in a fresh world over an assets folder, at the given screen size.
bool RenderFile(const std::string& assetsDir, const std::string& scene, const std::string& pngPath,
                int frames = 1, int width = 540, int height = 960);

}  // namespace SceneSnapshot
}  // namespace engine
