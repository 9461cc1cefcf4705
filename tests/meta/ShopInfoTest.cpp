/*
 * Checks the shop catalogue from two sides: a small hand-built one with three pins, two characters
 * and two blocks, and the shipped asset loaded through a world. The fixture tests wear an item by
 * index, then compare the stored index, the item flags, the change event and the block materials.
 * That state lives in the preferences, with flags keyed by item name, so the fixture switches to a
 * temporary folder before the first selection and closes the store afterwards. The remaining tests
 * load shipped assets and scenes and look at the items, models and block colours that come out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "src/core/OfflineData.h"
#include "src/game/mechanics/PinHead.h"
#include "src/meta/ShopInfo.h"
#include "tests/storage/TempDir.h"
#include "tests/support/ColorNear.h"
#include "tests/support/ShippedWorld.h"

using BoltfallGame::ShopInfo;
using Zandor::OfflineData;

namespace {

class ShopInfoTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Set before a test touches the preferences, so that the default store is first opened
        // with the temporary folder in force.
        engine::Paths::SetPersistentDataPath(dir.path().string());
        channel = std::make_shared<Zandor::IntEvent>();
        // Pins and characters share one channel, so a listener on it would hear a change of either
        // kind.
        shop.PinChangeEvent = channel;
        shop.CharChangeEvent = channel;
        // Takes the entry by value and returns it, so each call yields a fresh named copy; being
        // generic, it serves all three item types.
        auto item = [](auto data, const char* name) {
            data.name = name;
            return data;
        };
        for (const char* n : {"P0", "P1", "P2"})
            shop.ShopPinList.push_back(item(BoltfallGame::ShopPinData{}, n));
        for (const char* n : {"C0", "C1"})
            shop.ShopCharsList.push_back(item(BoltfallGame::ShopCharacterData{}, n));
        // The main and highlight colours of the two blocks are four different ones, so swapping
        // the two roles or the two blocks shows up in a comparison.
        auto block = [&](const char* name, engine::Color main, engine::Color light) {
            BoltfallGame::ShopBlockData b = item(BoltfallGame::ShopBlockData{}, name);
            b.mainColor = main;
            b.highlightColor = light;
            return b;
        };
        shop.ShopBlockList.push_back(block("B0", Red(), Green()));
        shop.ShopBlockList.push_back(block("B1", Blue(), White()));
    }
    void TearDown() override {
        // The store is closed while its path is still set, and before `dir` is destroyed along
        // with the fixture.
        engine::Preferences::CloseDefault();
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }
    static engine::Color Red() { return {1, 0, 0, 1}; }
    static engine::Color Green() { return {0, 1, 0, 1}; }
    static engine::Color Blue() { return {0, 0, 1, 1}; }
    static engine::Color White() { return {1, 1, 1, 1}; }

    // Declared first and therefore destroyed last, after the shop and the channel.
    TempDir dir;
    ShopInfo shop;
    std::shared_ptr<Zandor::IntEvent> channel;
};

// Wears pins by index and checks that an index outside the list falls back to item 0.
TEST_F(ShopInfoTest, WearingAnIndexWearsItOrTheFirstItem) {
    struct Case {
        const char* name;
        int pos;
        int worn;
    };
    // With three pins the valid indices are 0 to 2. Index 5 must give 0, not the nearest valid
    // index 2, and -1 must give 0 as well.
    const Case cases[] = {{"inside", 2, 2}, {"first", 0, 0}, {"past the end", 5, 0}, {"negative", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ownership lasts once it is given, so each case starts from an empty store. Otherwise pin
        // 2 from the first case would still be unlocked in the second, where only pin 0 may be.
        engine::Preferences::Default().DeleteAll();
        shop.SellectPin(c.pos);
        EXPECT_EQ(shop.currentPin(), c.worn);
        // Compares addresses: the result has to be the list's own element, not an equal copy.
        EXPECT_EQ(shop.GetCurrentPinData(), &shop.ShopPinList[c.worn]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shop.ShopPinList[i].isActive(), i == c.worn) << "item " << i;
            EXPECT_EQ(shop.ShopPinList[i].isUnlock(), i == c.worn) << "worn means owned, bought or not";
        }
    }
    // The character list is shorter: index 2 lies past its end.
    shop.SellectChar(2);
    EXPECT_EQ(shop.currentChar(), 0);
    shop.SellectChar(1);
    EXPECT_EQ(shop.GetCharacterData(), &shop.ShopCharsList[1]);
}

TEST_F(ShopInfoTest, ChangeEventCarriesTheWornIndex) {
    // The channel's listeners are components, registered while active.
    engine::World world;
    engine::GameObject* o = world.CreateObject("Listener");
    // The object stays inactive while the listener is wired up, because registration happens on
    // activation and needs `Event` to be set by then.
    o->SetActive(false);
    auto* l = o->AddComponent<Zandor::IntEventListener>();
    l->Event = channel;
    std::vector<int> seen;
    l->Response.AddListener([&](const int& v) { seen.push_back(v); });
    o->SetActive(true);
    // Index 5 lies past the three pins, so the event has to carry 0, the index really worn, and
    // not the number asked for. The second call is in range and carries 1.
    shop.SellectPin(5);
    shop.SellectPin(1);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(ShopInfoTest, ItemsOfTheSameNameShareTheirFlags) {
    // Pins 0 and 2 now have the same name, and with it the same stored flags, although they remain
    // separate entries in the list.
    shop.ShopPinList[2].name = "P0";
    shop.SellectPin(2);
    EXPECT_TRUE(shop.ShopPinList[0].isUnlock());
    // The last write for the shared name wins: the entry at 2 is worn, so "P0_Active" is true.
    EXPECT_TRUE(shop.ShopPinList[0].isActive());
    // Reads the store directly, which pins down the key format: the item's name followed by
    // "_Active".
    EXPECT_TRUE(OfflineData::GetBool("P0_Active"));
}

// Wears two blocks in turn and follows the colours into the materials and on to a renderer that
// uses one of them.
TEST_F(ShopInfoTest, WearingABlockRecoloursEveryBlockMaterialAtOnce) {
    auto a = std::make_shared<engine::Material>();
    auto b = std::make_shared<engine::Material>();
    shop.blockMaterial = {a, b};
    engine::World world;
    engine::GameObject* o = world.CreateObject("Block");
    auto* block = o->AddComponent<engine::ShapeRenderer>();
    block->style.gradient = true;
    // The renderer uses the second material of the list, so recolouring just the first one would
    // leave this block unchanged and fail the test.
    block->SetSharedMaterial(b);

    shop.SellectBlock(1);
    for (const auto& m : shop.blockMaterial) {
        EXPECT_TRUE(engine::test::ColorsNear(m->GetColor("_Color"), Blue(), 1e-6f));
        EXPECT_TRUE(engine::test::ColorsNear(m->GetColor("_HColor"), White(), 1e-6f));
    }
    // The renderer is not touched again after this call; it can change only through the material
    // it shares with the shop.
    shop.SellectBlock(0);
    engine::Color tint;
    // The style is the return value, and `tint` is filled in through the argument. White is the
    // neutral tint, so the colour has to sit in the fill alone.
    const engine::ShapeStyle look = block->EffectiveStyle(tint);
    EXPECT_TRUE(engine::test::ColorsNear(look.fillColor, Red(), 1e-6f)) << "the block on screen changed too";
    EXPECT_TRUE(engine::test::ColorsNear(look.gradientColor, Green(), 1e-6f)) << "its highlight is _HColor";
    EXPECT_TRUE(engine::test::ColorsNear(tint, White(), 1e-6f)) << "painted, not tinted twice";
    EXPECT_EQ(shop.currentBlock(), 0);
    EXPECT_TRUE(shop.ShopBlockList[0].isActive());
    EXPECT_FALSE(shop.ShopBlockList[1].isActive());
    EXPECT_TRUE(shop.ShopBlockList[1].isUnlock()) << "ownership never goes back";
}

TEST_F(ShopInfoTest, StoredIndexPastAShorterListWearsTheFirstItem) {
    engine::LogCapture log;
    // Writes the index straight into the store, past the three pins, without going through a
    // selection.
    OfflineData::SetInt("currentPin", 7);
    // This read alone triggers the repair: it returns item 0, and the lines below find the stored
    // index corrected, the flag set and a message logged.
    EXPECT_EQ(shop.GetCurrentPinData(), &shop.ShopPinList[0]);
    EXPECT_EQ(shop.currentPin(), 0) << "put right in the store";
    EXPECT_TRUE(shop.ShopPinList[0].isActive());
    EXPECT_TRUE(log.Contains("[ShopInfo]"));
    shop.ShopCharsList.clear();
    EXPECT_EQ(shop.GetCharacterData(), nullptr) << "an empty list has nothing to wear";
}

// Loads the shipped catalogue and checks that its entries are complete enough to be shown and
// worn.
TEST_F(ShopInfoTest, ShippedCatalogueHasSevenHeadsWithArrowsSixBlockLooksAndSixSkins) {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    engine::World world(o);
    engine::LogCapture log;
    auto catalogue = world.assets().Load<ShopInfo>("Shop/ShopInfo");
    ASSERT_NE(catalogue, nullptr) << log.Text();
    const char* heads[] = {"PIN_CIRCLE", "PIN_HEART",  "PIN_ROSE",   "PIN_STAR",
                           "PIN_EMOJI",  "PIN_FLOWER", "PIN_RAINBOW"};
    // Fatal on a mismatch, because the loop below indexes seven entries in both arrays.
    ASSERT_EQ(catalogue->ShopPinList.size(), 7u);
    // Gathers the names of all three lists. Flags are stored by name, so a name used twice would
    // make two items share their state.
    std::set<std::string> names;
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& pin = catalogue->ShopPinList[i];
        EXPECT_EQ(pin.name, heads[i]);
        names.insert(pin.name);
        ASSERT_NE(pin.pinTemplate, nullptr) << pin.name;
        // The template is copied into the world, and the head is looked up on the returned object
        // itself.
        engine::GameObject* model = world.Instantiate(*pin.pinTemplate);
        ASSERT_NE(model, nullptr) << log.Text();
        auto* head = model->GetComponent<BoltfallGame::PinHead>();
        ASSERT_NE(head, nullptr) << pin.name;
        EXPECT_TRUE(head->Arrow && head->arrowSprite) << pin.name;
    }
    EXPECT_GE(catalogue->ShopBlockList.size(), 6u);
    for (const auto& b : catalogue->ShopBlockList)
        names.insert(b.name);
    EXPECT_GE(catalogue->ShopCharsList.size(), 6u);
    for (const auto& c : catalogue->ShopCharsList) {
        names.insert(c.name);
        EXPECT_TRUE(c.headTextureBoy && c.bodyTextureBoy && c.headTextureGirl && c.bodyTextureGirl) << c.name;
    }
    // A set drops duplicates, so its size equals the sum of the lists only when no name repeats:
    // with six blocks and six skins that is 7 + 6 + 6 = 19.
    EXPECT_EQ(names.size(), 7 + catalogue->ShopBlockList.size() + catalogue->ShopCharsList.size())
        << "names are unique across the lists";
    ASSERT_FALSE(catalogue->blockMaterial.empty());
    EXPECT_TRUE(catalogue->blockMaterial[0]->HasColor("_HColor"));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(ShopInfoStartTest, TheStoredBlockLookIsWornFromTheStartAndStaysAcrossLevelLoads) {
    engine::test::ShippedWorld shipped;
    engine::World& world = shipped.world();
    // Stored before the first scene loads. Nothing in this test selects a block, so the colour can
    // reach the material only through the start-up of the level.
    Zandor::OfflineData::SetInt(ShopInfo::CURRENT_BLOCK_KEY, 3);
    ASSERT_NE(world.scenes().LoadScene("Scenes/Levels/Boltfall_1"), nullptr);
    world.Step(1);
    auto shop = world.assets().Load<ShopInfo>("Shop/ShopInfo");
    ASSERT_NE(shop, nullptr);
    ASSERT_GT(shop->ShopBlockList.size(), 3u);
    // Copied by value, so both levels are compared with the same colour.
    const engine::Color worn = shop->ShopBlockList[3].mainColor;
    EXPECT_TRUE(engine::test::ColorsNear(shop->blockMaterial[0]->GetColor("_Color"), worn, 1e-6f));
    ASSERT_NE(world.scenes().LoadScene("Scenes/Levels/Boltfall_2"), nullptr);
    world.Step(1);
    EXPECT_TRUE(engine::test::ColorsNear(
        world.assets().Load<ShopInfo>("Shop/ShopInfo")->blockMaterial[0]->GetColor("_Color"), worn, 1e-6f));
}

}  // namespace

namespace {

// The picture of the looks: every head in three states, every block painted with its own look,
// and the shared block material (what the levels wear) left as it was.
TEST(ShopShowcaseTest, ShowsEveryHeadThriceAndEveryBlockLook) {
    engine::test::ShippedWorld shipped;
    engine::World& world = shipped.world();
    engine::LogCapture log;
    ASSERT_NE(world.scenes().LoadScene("Scenes/Tests/ShopShowcase"), nullptr) << log.Text();
    world.Step(1);
    auto shop = world.assets().Load<ShopInfo>("Shop/ShopInfo");
    ASSERT_NE(shop, nullptr);
    // Three heads for each pin in the catalogue; seven pins make 21.
    EXPECT_EQ(world.FindObjectsOfType<BoltfallGame::PinHead>().size(), 3 * shop->ShopPinList.size());
    const engine::Color shared = shop->blockMaterial[0]->GetColor("_Color");
    std::vector<engine::Color> fills;
    for (engine::ShapeRenderer* r : world.FindObjectsOfType<engine::ShapeRenderer>())
        if (r->gameObject().name() == "Block") {
            engine::Color tint;
            fills.push_back(r->EffectiveStyle(tint).fillColor);
        }
    // The count rules out missing or extra blocks; the loop after it then looks for each look
    // among the fills, in whatever order the objects were found.
    ASSERT_EQ(fills.size(), shop->ShopBlockList.size());
    for (const auto& look : shop->ShopBlockList)
        EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const engine::Color& c) {
            return engine::test::ColorsNear(c, look.mainColor, 1e-4f);
        })) << look.name;
    EXPECT_TRUE(engine::test::ColorsNear(shop->blockMaterial[0]->GetColor("_Color"), shared, 0));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
