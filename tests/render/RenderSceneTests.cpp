/*
 * Renders saved scenes to PNG files without a window and checks both ways that can end. One test
 * reads the finished picture back and measures its size and its variety of colours, along with the
 * errors logged on the way. The other asks for a scene that is not there and expects an error in
 * the log and no picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SceneSnapshot.h"
#include "engine/render/TrailRenderer.h"

namespace engine::test {
namespace {

// The showcase scene renders headless to a picture: every renderer kind is in it, nothing in it
// logs an error, and the picture is not one flat colour.
TEST(RenderScene, ShowcaseRendersHeadless) {
    LogCapture log;
    const std::string out =
        (std::filesystem::path(BOLTFALL_ASSETS_DIR).parent_path() / "render_showcase.png").string();
    World world(World::Options{BOLTFALL_ASSETS_DIR, 1, true});
    ASSERT_TRUE(SceneSnapshot::Render(world, "Scenes/Tests/RenderShowcase", out, 30)) << log.Text();
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_FALSE(world.FindObjectsOfType<ParticleEffect>().empty());
    EXPECT_FALSE(world.FindObjectsOfType<TrailRenderer>().empty());

    Image img;
    // ASSERT, because without the picture the size and colour checks below would say nothing.
    ASSERT_TRUE(Image::LoadPng(out, img, nullptr));
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    std::size_t distinct = 0;
    // The key below has 12 bits, so 1 << 12 = 4096 entries cover each index it can take.
    std::vector<bool> seen(1 << 12);
    for (auto p : img.pixels) {
        const auto key = ((p >> 20) & 0xf00) | ((p >> 12) & 0xf0) | ((p >> 4) & 0xf);
        if (!seen[key]) {
            ++distinct;
            seen[key] = true;
        }
    }
    EXPECT_GT(distinct, 100u);
}

TEST(RenderScene, MissingSceneFailsWithAnError) {
    LogCapture log;
    const auto out = std::filesystem::temp_directory_path() / "boltfall_missing_scene.png";
    EXPECT_FALSE(SceneSnapshot::RenderFile(BOLTFALL_ASSETS_DIR, "Scenes/Tests/NoSuchScene", out.string()));
    EXPECT_GE(log.Errors(), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace engine::test
