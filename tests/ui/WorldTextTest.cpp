// Text drawn in the world: placed by the object and its pivot, sized in world units, coloured by
// its markup, and rendered again only when what it shows changes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/WorldText.h"

namespace {

using namespace engine;

// 200 x 200 pixels over a camera of half height 5 at the origin: 20 pixels per unit, world
// (x, y) at pixel (100 + 20x, 100 - 20y).
class WorldTextStage : public ::testing::Test {
  protected:
    WorldTextStage() : world_(World::Options{BOLTFALL_ASSETS_DIR, 1, false}) {
        Log::SetEcho(false);
        rs().SetResolution(200, 200);
        GameObject* c = world_.CreateObject("Main Camera");
        c->transform().SetPosition({0, 0, -10});
        c->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    }
    ~WorldTextStage() override { Log::SetEcho(true); }
    RenderSystem& rs() { return world_.GetOrAddSystem<RenderSystem>(); }

    struct Box {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        int red = 0, green = 0;
    };
    Box Ink() {
        Image img;
        EXPECT_TRUE(rs().RenderToImage(world_, img));
        Box b;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint32_t p = img.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
                if (r < 128 && g < 128) continue;
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
                if (r >= 128 && g < 100) ++b.red;
                if (g >= 128 && r < 100) ++b.green;
            }
        return b;
    }

    World world_;
};

TEST_F(WorldTextStage, TextSitsOnItsObjectAtItsWorldSizeInItsColours) {
    GameObject* o = world_.CreateObject("Board");
    o->transform().SetPosition({2, 1, 0});
    auto* text = o->AddComponent<WorldText>();
    text->text = "<color=#ff0000>HH</color><color=#00ff00>HH</color>";
    text->fontSize = 1;  // 20 pixels
    const Box b = Ink();
    ASSERT_GE(b.maxX, 0);
    // Centred on (2, 1): pixel (140, 80).
    EXPECT_NEAR((b.minX + b.maxX) / 2.0, 140, 4);
    EXPECT_NEAR((b.minY + b.maxY) / 2.0, 80, 4);
    EXPECT_LE(b.maxY - b.minY, 22);
    EXPECT_GT(b.red, 20);
    EXPECT_GT(b.green, 20);
    EXPECT_EQ(text->renderCount(), 1);

    Ink();
    EXPECT_EQ(text->renderCount(), 1);  // nothing changed: drawn from the kept picture
    o->transform().SetLocalScale({2, 2, 1});
    const Box bigger = Ink();
    EXPECT_EQ(text->renderCount(), 2);  // twice the pixels: rendered anew, sharp
    EXPECT_GT(bigger.maxY - bigger.minY, (b.maxY - b.minY) * 3 / 2);

    text->pivot = {0, 0.5f};  // the left end on the origin now
    const Box left = Ink();
    EXPECT_NEAR(left.minX, 140, 4);
}

TEST_F(WorldTextStage, EmptyOrInvisibleTextDrawsNothing) {
    GameObject* o = world_.CreateObject("Board");
    auto* text = o->AddComponent<WorldText>();
    EXPECT_LT(Ink().maxX, 0);
    text->text = "HH";
    text->color = Color(1, 1, 1, 0);
    EXPECT_LT(Ink().maxX, 0);
    text->color = Color(1, 1, 1, 1);
    text->fontSize = -1;
    EXPECT_LT(Ink().maxX, 0);
}

}  // namespace
