// Resource caps: a data file that asks for more than the machine can give (objects multiplied by
// nested templates, particles, polygon points, an endless zoom, endless fixed steps, a giant quad)
// gives a clear error naming the file and the field, or is held to the cap with an error logged;
// never a hang or memory exhausted.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"
#include "tests/storage/TempDir.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Templates T0 .. T13, each holding four instances of the one before: 4^13 objects if built.
void WriteMultiplyingTemplates(const fs::path& dir) {
    Write(dir / "Templates/T0.json", R"({"name": "Leaf"})");
    for (int k = 1; k <= 13; ++k) {
        json children = json::array();
        for (int i = 0; i < 4; ++i)
            children.push_back({{"template", "Templates/T" + std::to_string(k - 1)}});
        Write(dir / ("Templates/T" + std::to_string(k) + ".json"),
              json{{"name", "Node"}, {"children", children}}.dump());
    }
}

std::string Level(const json& components) {
    return json{{"objects", {{{"name", "Thing"}, {"components", components}}}}}.dump();
}

std::string PolygonLevel(int points) {
    json pts = json::array();
    for (int i = 0; i < points; ++i) {
        const double a = 6.283185307 * i / points;
        pts.push_back({std::cos(a), std::sin(a)});
    }
    return Level({{{"type", "ShapeRenderer"}, {"shape", "Polygon"}, {"points", pts}}});
}

enum class Way { LevelLoad, Instantiate };

struct OverLimit {
    const char* name;
    Way way;
    const char* path;                       // relative to the assets folder, without ".json"
    std::function<std::string()> contents;  // null: the multiplying templates
    const char* fragment;                   // expected in the one error
};

void PrintTo(const OverLimit& c, std::ostream* os) {
    *os << c.name;
}

class OverLimitFileTest : public ::testing::TestWithParam<OverLimit> {};

TEST_P(OverLimitFileTest, IsRefusedWithOneClearErrorAndTheGameRunsOn) {
    const OverLimit& c = GetParam();
    TempDir assets;
    WriteMultiplyingTemplates(assets.path());
    const fs::path file = assets.path() / (std::string(c.path) + ".json");
    if (c.contents) Write(file, c.contents());
    Write(assets.path() / "ProjectSettings.json", R"({"scenes": ["Scenes/Start"]})");
    Write(assets.path() / "Scenes/Start.json", R"({"objects": [{"name": "Running"}]})");

    World world(World::Options{assets.path().string(), 1, true});
    ASSERT_NE(world.scenes().LoadScene("Scenes/Start"), nullptr);
    world.Step();

    LogCapture log;
    Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();
    if (c.way == Way::LevelLoad) {
        auto op = world.scenes().LoadSceneAsync(c.path);
        world.Step(3, true);
        EXPECT_TRUE(op->IsDone());
        EXPECT_TRUE(op->failed());
    } else {
        EXPECT_EQ(world.Instantiate(c.path), nullptr);
    }
    Log::SetEcho(true);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(file.filename().string())) << log.Text();
    EXPECT_TRUE(log.Contains(c.fragment)) << log.Text();
    EXPECT_NE(world.FindObject("Running"), nullptr) << "the running scene stays";
    EXPECT_EQ(world.FindObject("Leaf"), nullptr) << "nothing of the refused file is left";
    world.Step(1, true);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OverLimitFileTest,
    ::testing::Values(
        OverLimit{"LevelOfMultiplyingTemplates", Way::LevelLoad, "Scenes/Level",
                  [] { return std::string(R"({"objects": [{"template": "Templates/T13"}]})"); },
                  "more than 20000 objects"},
        OverLimit{"InstantiateMultiplyingTemplates", Way::Instantiate, "Templates/T13", nullptr,
                  "more than 20000 objects"},
        OverLimit{"MaxParticles", Way::LevelLoad, "Scenes/Level",
                  [] {
                      return Level({{{"type", "ParticleEffect"}, {"maxParticles", 1000000000}}});
                  },
                  "maxParticles: must be 0 to 10000"},
        OverLimit{
            "BurstCount", Way::LevelLoad, "Scenes/Level",
            [] {
                return Level(
                    {{{"type", "ParticleEffect"},
                      {"bursts", {{{"time", 0}, {"count", 10}}, {{"time", 1}, {"count", 2000000000}}}}}});
            },
            "bursts[1].count: must be 0 to 10000"},
        OverLimit{"ManyBursts", Way::LevelLoad, "Scenes/Level",
                  [] {
                      json bursts = json::array();
                      for (int i = 0; i < 1000; ++i)
                          bursts.push_back({{"time", i * 0.01}, {"count", 5}});
                      return Level({{{"type", "ParticleEffect"}, {"bursts", bursts}}});
                  },
                  "at most 256 bursts"},
        OverLimit{"EmissionRate", Way::LevelLoad, "Scenes/Level",
                  [] {
                      return Level({{{"type", "ParticleEffect"}, {"emissionRate", 1e30}}});
                  },
                  "emissionRate"},
        OverLimit{"PolygonPoints", Way::LevelLoad, "Scenes/Level", [] { return PolygonLevel(200000); },
                  "points: at most 8192 points (200000 given)"},
        OverLimit{"CameraSizeZero", Way::LevelLoad, "Scenes/Level",
                  [] {
                      return Level({{{"type", "Camera"}, {"orthographicSize", 0}}});
                  },
                  "orthographicSize: must be at least 0.01"},
        OverLimit{"CameraSizeTiny", Way::Instantiate, "Templates/Cam",
                  [] {
                      return json{{"name", "Cam"},
                                  {"components", {{{"type", "Camera"}, {"orthographicSize", 1e-9}}}}}
                          .dump();
                  },
                  "orthographicSize: must be at least 0.01"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Values at the caps still load: the caps refuse only what lies beyond them.
TEST(ResourceCapsTest, ValuesAtTheCapsLoadAndDraw) {
    TempDir assets;
    Write(assets.path() / "Scenes/Level.json", PolygonLevel(8192));
    World world(World::Options{assets.path().string(), 1, false});
    LogCapture log;
    ASSERT_NE(world.scenes().LoadScene("Scenes/Level"), nullptr) << log.Text();
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 2;
    world.GetOrAddSystem<RenderSystem>().SetResolution(100, 100);
    auto* fx = world.CreateObject("Effect")->AddComponent<ParticleEffect>();
    fx->maxParticles = ParticleEffect::kMaxParticles;
    fx->size = {0.01f, 0.01f};
    fx->Emit(ParticleEffect::kMaxParticles);
    world.Step(2, true);
    EXPECT_EQ(fx->particleCount(), ParticleEffect::kMaxParticles);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// What code (not a file) sets beyond a cap is held to it, with an error where it cannot be drawn.
TEST_F(RenderFixture, ValuesSetInCodeAreHeldToTheCaps) {
    LogCapture log;
    auto* fx = world_.CreateObject("Effect")->AddComponent<ParticleEffect>();
    fx->maxParticles = 2000000000;
    fx->Emit(2000000000);
    EXPECT_EQ(fx->particleCount(), ParticleEffect::kMaxParticles);
    fx->Clear();
    fx->emissionRate = 1e30f;
    fx->looping = true;
    fx->Play();
    world_.Step(2);
    EXPECT_GT(fx->particleCount(), 1000);
    EXPECT_LE(fx->particleCount(), ParticleEffect::kMaxParticles);
    fx->Stop(true, true);

    auto* polygon = Shape({0, 0, 0}, ShapeKind::Polygon, {1, 1}, kRed);
    for (int i = 0; i < 200000; ++i)
        polygon->style.points.push_back({std::cos(i * 1e-4f), std::sin(i * 1e-4f)});
    world_.Step(3, true);
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("200000 points is not drawn")) << log.Text();

    // An endless zoom draws as the smallest view: a shape half a unit wide fills the screen.
    polygon->gameObject().SetActive(false);
    Shape({0, 0, 0}, ShapeKind::Rectangle, {0.5f, 0.5f}, kGreen);
    camera_->orthographicSize = 1e-12f;
    EXPECT_TRUE(Near(PixelAt(0, 0), kGreen));
    EXPECT_EQ(log.Errors(), 1);
}

// The largest drawn quad: a sprite zoomed beyond it (or to a non-finite size) is left out with one
// error, where SDL would allocate its whole destination; one just under it is drawn.
TEST_F(RenderFixture, QuadsOverTheLargestAreLeftOut) {
    Image picture(2, 1, PackColor(kRed));
    GameObject* o = world_.CreateObject("Sprite");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = std::make_shared<Texture>("two", picture);
    sprite->size = {1, 1};
    LogCapture log;
    o->transform().SetLocalScale({300, 300, 1});  // 3000 pixels
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
    EXPECT_EQ(log.Errors(), 0);
    sprite->flipX = true;  // mirrored: SDL's hungriest copy
    for (const float scale : {1e6f, INFINITY}) {
        SCOPED_TRACE(scale);
        o->transform().SetLocalScale({scale, scale, 1});
        EXPECT_TRUE(Near(PixelAt(0, 0), kBackground));
    }
    EXPECT_EQ(log.Errors(), 1) << log.Text();
}

// Fixed steps: a fixed interval in the project file below the smallest is clamped with an error; a
// tiny interval set in code runs at most kMaxFixedStepsPerFrame steps a frame.
TEST(ResourceCapsTest, FixedStepsPerFrameAreBounded) {
    TempDir assets;
    Write(assets.path() / "ProjectSettings.json", R"({"fixedTimestep": 1e-9})");
    LogCapture log;
    Log::SetEcho(false);
    World world(World::Options{assets.path().string(), 1, true});
    EXPECT_EQ(world.settings().fixedTimestep, ProjectSettings::kMinFixedTimestep);
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("fixedTimestep")) << log.Text();

    for (const double interval : {1e-9, 1e-30}) {
        SCOPED_TRACE(interval);
        world.clock().fixedDeltaTime = static_cast<float>(interval);
        world.clock().timeScale = 100;
        const std::int64_t before = world.clock().fixedStepCount;
        world.Step(3);
        EXPECT_LE(world.clock().fixedStepCount - before, 3 * World::kMaxFixedStepsPerFrame);
    }
    Log::SetEcho(true);
    EXPECT_EQ(log.Errors(), 2) << "the cap is reported once: " << log.Text();
}

}  // namespace
}  // namespace engine::test
