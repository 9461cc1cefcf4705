#pragma once

#include <gtest/gtest.h>

#include "tests/support/ColorNear.h"

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"

namespace engine::test {

// A 100 x 100 offscreen screen with a camera of half height 5 at the origin: 10 pixels per unit,
// world (x, y) at pixel (50 + 10x, 50 - 10y). Assets go to a fresh folder per test.
class RenderFixture : public ::testing::Test {
  public:
    static constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};

  protected:
    RenderFixture()
        : dir_(std::filesystem::temp_directory_path() /
               ("boltfall_render_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()))),
          world_(MakeWorld(dir_)) {
        Log::SetEcho(false);
        rs().SetResolution(100, 100);
        GameObject* c = world_.CreateObject("Main Camera");
        c->transform().SetPosition({0, 0, -10});
        camera_ = c->AddComponent<Camera>();
        camera_->backgroundColor = kBackground;
    }
    ~RenderFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static World::Options MakeWorld(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        return World::Options{dir.string(), 1, false};
    }

    RenderSystem& rs() { return world_.GetOrAddSystem<RenderSystem>(); }

    ShapeRenderer* Shape(const Vec3& pos, ShapeKind kind, Vec2 size, Color fill, int layer = 0) {
        GameObject* o = world_.CreateObject("Shape");
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        auto* s = o->AddComponent<ShapeRenderer>();
        s->style.kind = kind;
        s->style.size = size;
        s->style.fillColor = fill;
        return s;
    }

    // A camera at the main camera's place drawing into `target`, cleared to `background`.
    Camera* TextureCamera(const RenderTextureRef& target, Color background) {
        GameObject* o = world_.CreateObject("Texture Camera");
        o->transform().SetPosition({0, 0, -10});
        auto* cam = o->AddComponent<Camera>();
        cam->targetTexture = target;
        cam->backgroundColor = background;
        return cam;
    }

    // The colour of the picture at a world point.
    Color PixelAt(float x, float y) {
        Image img;
        EXPECT_TRUE(rs().RenderToImage(world_, img));
        if (img.empty()) return {};
        return img.ColorAt(static_cast<int>(50 + x * 10), static_cast<int>(50 - y * 10));
    }

    std::filesystem::path dir_;
    World world_;
    Camera* camera_ = nullptr;
};

inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 0.03f) {
    return ColorsNear(got, want, tolerance);
}

}  // namespace engine::test
