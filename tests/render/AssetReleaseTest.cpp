// Shared assets across levels: what only the level used (a template, a material, a texture) is
// released once the level is unloaded and read from its file again when the level comes back; what
// a persistent object still holds (the worn colours on a shared material) stays the same object
// with its run-time state. (A scene loaded while its old copy is still loaded shares what the copy
// holds: a loaded scene's assets are never released.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/storage/TempDir.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class AssetReleaseTest : public ::testing::Test {
  protected:
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_.path() / rel).parent_path());
        std::ofstream(dir_.path() / rel) << text;
    }
    void Material(const std::string& rel, const char* colour) {
        Write(rel, std::string(R"({"type": "Material", "colors": {"_Color": ")") + colour + "\"}}");
    }
    void Block(const char* fill) {
        Write("Templates/Block.json", std::string(R"({"name": "Block", "components": [
            {"type": "ShapeRenderer", "shape": "Rectangle", "fillColor": ")") +
                                          fill + "\"}]}");
    }
    void Picture(int width) {
        fs::create_directories(dir_.path() / "Sprites");
        ASSERT_TRUE(
            Image(width, 2, 0xffffffffu).SavePng((dir_.path() / "Sprites/Level.png").string(), nullptr));
    }
    void SetUp() override {
        Log::SetEcho(false);
        Material("Materials/Worn.json", "#ff0000");
        Material("Materials/LevelOnly.json", "#00ff00");
        Block("#0000ff");
        Picture(4);
        Write("Scenes/Boot.json", R"({"objects": [{"name": "Keeper", "components": [
            {"type": "ShapeRenderer", "materials": ["Materials/Worn"]}]}]})");
        Write("Scenes/Level.json", R"({"objects": [
            {"name": "Wall", "components": [{"type": "ShapeRenderer", "materials": ["Materials/LevelOnly"]}]},
            {"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Level.png"}]},
            {"template": "Templates/Block"}]})");
        Write("Scenes/Other.json", R"({"objects": [{"name": "Other"}]})");
    }
    void TearDown() override { Log::SetEcho(true); }

    template <class T>
    T* Find(World& world, std::string_view name) {
        GameObject* o = world.FindObject(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    TempDir dir_;
};

TEST_F(AssetReleaseTest, LevelOnlyAssetsAreReadAgainHeldOnesKeepTheirState) {
    World world(World::Options{dir_.path().string(), 1, false});
    LogCapture log;
    ASSERT_TRUE(world.scenes().LoadScene("Scenes/Boot"));
    world.MakePersistent(world.FindObject("Keeper"));
    ASSERT_TRUE(world.scenes().LoadScene("Scenes/Level")) << log.Text();
    world.Step();

    const MaterialRef worn = Find<ShapeRenderer>(world, "Keeper")->sharedMaterial();
    std::weak_ptr<engine::Material> levelOnly = Find<ShapeRenderer>(world, "Wall")->sharedMaterial();
    ASSERT_TRUE(worn && !levelOnly.expired());
    worn->SetColor("_Color", Color(0.5f, 0.25f, 0, 1));  // run-time state: a worn colour
    levelOnly.lock()->SetColor("_Color", Color(0, 0, 0, 1));
    EXPECT_EQ(Find<SpriteRenderer>(world, "Picture")->sprite->width(), 4);

    // Another level in between; meanwhile every file changes on disc: only what was released is
    // read again.
    ASSERT_TRUE(world.scenes().LoadScene("Scenes/Other"));
    world.Step();
    Material("Materials/Worn.json", "#ffffff");
    Material("Materials/LevelOnly.json", "#ffff00");
    Block("#00ffff");
    Picture(8);
    ASSERT_TRUE(world.scenes().LoadScene("Scenes/Level"));
    world.Step();

    EXPECT_EQ(Find<ShapeRenderer>(world, "Keeper")->sharedMaterial(), worn);
    EXPECT_EQ(worn->GetColor("_Color"), Color(0.5f, 0.25f, 0, 1));
    const MaterialRef reread = Find<ShapeRenderer>(world, "Wall")->sharedMaterial();
    EXPECT_TRUE(levelOnly.expired());
    EXPECT_EQ(reread->GetColor("_Color"), Color(1, 1, 0, 1));
    EXPECT_EQ(Find<ShapeRenderer>(world, "Block")->style.fillColor, Color(0, 1, 1, 1));
    EXPECT_EQ(Find<SpriteRenderer>(world, "Picture")->sprite->width(), 8);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The explicit call: nothing is released while something holds it; a holder let go of is enough.
// Assets put in code have no file to come back from and stay.
TEST_F(AssetReleaseTest, ExplicitReleaseDropsOnlyWhatNothingHolds) {
    World world(World::Options{dir_.path().string(), 1, false});
    auto made = std::make_shared<engine::Material>();
    world.assets().Put("Materials/Made", made);
    made.reset();
    MaterialRef held = world.assets().Load<engine::Material>("Materials/Worn");
    ASSERT_TRUE(world.assets().LoadTemplate("Templates/Block"));
    ASSERT_TRUE(held);

    EXPECT_EQ(world.assets().ReleaseUnused(), 1u) << "the template only";
    EXPECT_EQ(world.assets().Load<engine::Material>("Materials/Worn"), held);
    held->SetFloat("_Amount", 0.5f);
    held.reset();
    EXPECT_EQ(world.assets().ReleaseUnused(), 1u);
    EXPECT_FALSE(world.assets().Load<engine::Material>("Materials/Worn")->HasFloat("_Amount"));
    EXPECT_TRUE(world.assets().Load<engine::Material>("Materials/Made"));
}

// A released template comes back without being parsed again while its file is unchanged; a changed
// file is parsed anew, and the remembered ones stay within their budget, the oldest forgotten first.
TEST_F(AssetReleaseTest, ReleasedTemplatesAreParsedAgainOnlyWhenTheirFileChanged) {
    World world(World::Options{dir_.path().string(), 1, false});
    Assets& assets = world.assets();
    const TemplateData* first = assets.LoadTemplate("Templates/Block").get();
    ASSERT_TRUE(first);
    EXPECT_EQ(assets.ReleaseUnused(), 1u);
    const std::uint64_t parsed = assets.templatesParsed();
    EXPECT_EQ(assets.LoadTemplate("Templates/Block").get(), first);
    EXPECT_EQ(assets.templatesParsed(), parsed);

    assets.ReleaseUnused();
    Block("#00ffff");  // the same length of text
    const TemplateRef changed = assets.LoadTemplate("Templates/Block");
    EXPECT_EQ(assets.templatesParsed(), parsed + 1);
    EXPECT_EQ(changed->root["components"][0]["fillColor"], "#00ffff");

    // Three templates of nearly half the budget each, released one after the other.
    const std::string padding(Assets::kMaxRecentTemplateBytes * 45 / 100, ' ');
    for (const char* name : {"A", "B", "C"}) {
        Write(std::string("Templates/") + name + ".json",
              "{\"name\": \"" + std::string(name) + "\"" + padding + "}");
        ASSERT_TRUE(assets.LoadTemplate(std::string("Templates/") + name));
        assets.ReleaseUnused();
        EXPECT_LE(assets.recentTemplateBytes(), Assets::kMaxRecentTemplateBytes);
    }
    const std::uint64_t before = assets.templatesParsed();
    ASSERT_TRUE(assets.LoadTemplate("Templates/C"));
    EXPECT_EQ(assets.templatesParsed(), before);
    ASSERT_TRUE(assets.LoadTemplate("Templates/A"));
    EXPECT_EQ(assets.templatesParsed(), before + 1) << "the oldest was forgotten";
}

}  // namespace
}  // namespace engine::test
