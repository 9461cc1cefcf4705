// The liquid surface through the shipped chambers: the background texture, the merged and cut-out
// drops on the screen, and what the level shows when the effect cannot run.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "src/game/mechanics/MetaballCameraEffect.h"
#include "tests/game/mechanics/LiquidLevel.h"

using namespace liquidtest;
using BoltfallGame::Water2D::MetaballCameraEffect;

namespace {

struct Picture {
    engine::Image image;
    engine::Camera* camera = nullptr;
    engine::Color At(const engine::Vec3& world) const {
        const engine::Vec2 p = camera->WorldToScreenPoint(world);
        return image.ColorAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

Picture Render(LiquidLevel& level) {
    Picture pic;
    pic.camera = engine::Camera::main();
    EXPECT_TRUE(level.world.GetOrAddSystem<engine::RenderSystem>().RenderToImage(level.world, pic.image));
    return pic;
}

bool Watery(const engine::Color& c) {
    return c.a > 0.99f && c.b > c.r + 0.35f && c.b > 0.7f;
}

TEST(MetaballCameraEffectTest, MaxTextureSizeFollowsTheMachinesMemory) {
    struct Case {
        int mb, size;
    };
    for (const Case& c : {Case{512, 1024}, Case{1024, 1024}, Case{1025, 1536}, Case{2048, 1536},
                          Case{2049, 2048}, Case{65536, 2048}}) {
        EXPECT_EQ(MetaballCameraEffect::MaxRtSizeFor(c.mb), c.size) << c.mb << " MB";
    }
}

TEST(MetaballCameraEffectTest, WaterMergesIntoOneOpaqueBodyOverTheBackground) {
    LiquidLevel level("Scenes/Liquids/Water");
    auto* effect = level.world.FindObjectOfType<MetaballCameraEffect>();
    ASSERT_NE(effect, nullptr);
    // The background texture: the window's size, never larger, and the background camera draws
    // into it.
    ASSERT_NE(effect->GetBgTargetTexture(), nullptr);
    EXPECT_EQ(effect->GetBgTargetTexture()->width, 540);
    EXPECT_EQ(effect->GetBgTargetTexture()->height, 960);
    level.Run(200);
    const Picture pic = Render(level);
    ASSERT_FALSE(pic.image.empty());

    const auto drops = level.Drops(DROP_TYPE::WATER);
    ASSERT_EQ(drops.size(), 70u);
    // Between any two touching drops the surface is closed: one body of water, not circles.
    int pairs = 0;
    for (std::size_t i = 0; i < drops.size() && pairs < 40; ++i)
        for (std::size_t j = i + 1; j < drops.size() && pairs < 40; ++j) {
            const engine::Vec3 a = drops[i]->transform().position(), b = drops[j]->transform().position();
            if (glm::length(a - b) > 0.3f) continue;
            ++pairs;
            EXPECT_TRUE(Watery(pic.At((a + b) * 0.5f))) << "between drops at " << a.x << "," << a.y;
        }
    EXPECT_GT(pairs, 10);
    // Well above the water the background shows untouched (the sky behind the chamber glass).
    EXPECT_FALSE(Watery(pic.At({0, 1.5f, 0})));
    EXPECT_GT(pic.At({0, 1.5f, 0}).g, 0.7f);
}

TEST(MetaballCameraEffectTest, DisablingOrDestroyingGivesTheBackgroundCameraItsOwnTargetBack) {
    LiquidLevel level("Scenes/Liquids/Water");
    auto* effect = level.world.FindObjectOfType<MetaballCameraEffect>();
    ASSERT_NE(effect, nullptr);
    engine::Camera* bg = effect->bgCamera.Get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->targetTexture, effect->GetBgTargetTexture());
    effect->SetEnabled(false);
    EXPECT_EQ(bg->targetTexture, nullptr);
    effect->SetEnabled(true);
    EXPECT_EQ(bg->targetTexture, effect->GetBgTargetTexture());
    EXPECT_EQ(engine::Camera::main()->clearFlags, engine::CameraClear::SolidColor);
    level.world.Destroy(effect);
    level.Run(1);
    EXPECT_EQ(bg->targetTexture, nullptr);
}

TEST(MetaballCameraEffectTest, WithoutItsBlurProgramTheDropsShowAsDrawnOverTheBackground) {
    engine::LogCapture log;
    LiquidLevel level("Scenes/Tests/Liquids/NoBlur");
    auto* effect = level.world.FindObjectOfType<MetaballCameraEffect>(true);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->enabled());
    EXPECT_NE(log.Text().find("[MetaballCameraEffect]"), std::string::npos) << log.Text();
    EXPECT_EQ(effect->bgCamera->targetTexture, nullptr) << "the background draws on the screen again";
    level.Run(120);
    const Picture pic = Render(level);
    // The sky is still there, not a black screen, and a drop shows in its own soft colour.
    EXPECT_GT(pic.At({0, 1.5f, 0}).g, 0.7f);
    const auto drops = level.Drops(DROP_TYPE::WATER);
    ASSERT_FALSE(drops.empty());
    const engine::Color c = pic.At(drops[0]->transform().position());
    EXPECT_GT(c.b, c.r + 0.2f);
}

}  // namespace
