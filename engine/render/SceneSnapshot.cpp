/*
 * Loads a scene, steps the world and saves the resulting picture, either in a given world or in
 * one that lasts for the call.
 */
#include "engine/render/SceneSnapshot.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine::SceneSnapshot {

bool Render(World& world, const std::string& scene, const std::string& pngPath, int frames) {
    if (!world.scenes().LoadScene(scene)) {
        Log::Error("snapshot: scene '" + scene + "' did not load");
        return false;
    }
    // 5 frames run as 4 + 1; 0 or less still runs one.
    if (frames > 1) world.Step(frames - 1);
    world.Step(1);
    return RenderSystem::Screenshot(world, pngPath);
}

bool RenderFile(const std::string& assetsDir, const std::string& scene, const std::string& pngPath,
                int frames, int width, int height) {
    World world(World::Options{assetsDir, 1, true});
    // Set before the scene loads, so its first frame already has this size.
    world.GetOrAddSystem<RenderSystem>().SetResolution(width, height);
    return Render(world, scene, pngPath, frames);
}

}  // namespace engine::SceneSnapshot
