/*
 * Follows level progress from the saved file to the level that is played. Loading fills a set of
 * name hashes, GenerateLevelList drops the configured levels whose hashes are in it, BeginLevel
 * starts on what is left, and NextLevel records a win and moves on. The fixture can replace the
 * application object to imitate a restart, so what carries over has to come through the file or
 * the stored preferences. The remaining tests cover the file format, the rating view, debug mode
 * and its console.
 */
#include "src/app/GameApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/records/AtomicFile.h"
#include "engine/render/RenderSystem.h"
#include "src/app/UIManager.h"
#include "src/core/OfflineData.h"

namespace {

using namespace BoltfallGame;
using engine::World;
using Hash = GameApplication::LevelHash;
using Names = std::vector<std::string>;

// A world with the progression object; every test starts without progress or preferences.
struct Progress : ::testing::Test {
    World world{World::Options{BOLTFALL_ASSETS_DIR, 1, false}};
    GameApplication* app = nullptr;

    Progress() {
        // The file and the flag outlive a test, so both are cleared before NewRun loads them.
        std::filesystem::remove(GameApplication::SavedFilePath());
        Zandor::OfflineData::SetBool(GameApplication::HAS_SHOW_RATE, false);
        app = NewRun();
    }
    // A later start of the game: a fresh object that reads the progress file.
    GameApplication* NewRun() {
        // The old object goes first, so two application objects never exist side by side. Pointers
        // to it taken earlier are invalid after this call.
        if (app) world.DestroyImmediate(&app->gameObject());
        app = world.CreateObject("GameApplication")->AddComponent<GameApplication>();
        app->LoadData();
        return app;
    }
    // Marks levels as won without playing them and saves at once, so that a later NewRun finds
    // them.
    void Complete(const Names& names) {
        for (const auto& n : names)
            app->savedLevelHashes.insert(Hash::Of(n));
        app->SaveData();
    }
    static void WriteFile(const std::vector<std::uint8_t>& bytes) {
        engine::AtomicFile::Write(GameApplication::SavedFilePath(), bytes);
    }
};

TEST(LevelHash, DigestBytesAreReadLittleEndianAndTheWholeNameCounts) {
    // MD5("") = d41d8cd98f00b204 e9800998ecf8427e
    const Hash empty = Hash::Of("");
    EXPECT_EQ(empty.low, 0x04b2008fd98c1dd4ull);
    EXPECT_EQ(empty.high, 0x7e42f8ec980980e9ull);
    EXPECT_NE(Hash::Of("Boltfall_1"), Hash::Of("Boltfall_1_b"));
    EXPECT_NE(Hash::Of("Level_a"), Hash::Of("Level_b"));
    // high decides before low, both unsigned
    EXPECT_LT((Hash{~0ull, 1}), (Hash{0, 2}));
    // With a signed comparison the all-ones high half would be -1 and sort below 0, and this check
    // would fail.
    EXPECT_LT((Hash{1, 0}), (Hash{0, ~0ull}));
}

// Progress is tied to names, not positions. With A done, the list A, B, C leaves the zero-based
// entries 1 and 2. The level number counts completed levels and so starts at 2, while
// GetLevelIndex is the one-based place in the configured list. After the reorder these differ: C
// is level number 2 but stands at place 1.
TEST_F(Progress, CompletedLevelsDropOutByNameWhateverTheOrder) {
    Complete({"A"});
    app->GenerateLevelList(Names{"A", "B", "C"});
    app->BeginLevel();
    EXPECT_EQ(app->levelIndices, (std::vector<int>{1, 2}));
    EXPECT_EQ(app->startLevelNumber, 2);
    EXPECT_EQ(app->GetLevelName(), "B");
    EXPECT_EQ(app->GetLevelNumber(), 2);
    EXPECT_EQ(app->GetLevelIndex(), 2);

    // A new configuration reorders the list: C comes first now, then B.
    NewRun();
    app->GenerateLevelList(Names{"C", "A", "B"});
    app->BeginLevel();
    EXPECT_EQ(app->GetLevelName(), "C");
    EXPECT_EQ(app->GetLevelNumber(), 2);
    EXPECT_EQ(app->GetLevelIndex(), 1);
    EXPECT_TRUE(app->NextLevel());
    EXPECT_EQ(app->GetLevelName(), "B");
    EXPECT_TRUE(app->IsAtEndLevel());

    // Everything completed: the last configured level repeats and advancing changes nothing.
    EXPECT_FALSE(app->NextLevel());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(app->NextLevel());
        EXPECT_EQ(app->GetLevelName(), "B");
        EXPECT_EQ(app->GetLevelNumber(), 3);
        EXPECT_EQ(app->GetLevelIndex(), 3);
        EXPECT_TRUE(app->IsAtEndLevel());
    }
    NewRun();
    // The new object has read A, B and C back from the file, so NextLevel saves each win, and
    // repeating the last level adds no entry.
    EXPECT_EQ(app->savedLevelHashes.size(), 3u);
}

// The file starts with a version and a count of two bytes each, low byte first. Then come 16 bytes
// for each hash, the low half before the high half, so two hashes take 4 + 32 = 36 bytes.
TEST_F(Progress, ProgressFileFormat) {
    Complete({"B", "A"});
    std::vector<std::uint8_t> bytes = engine::AtomicFile::Read(GameApplication::SavedFilePath(), 1024);
    ASSERT_EQ(bytes.size(), 4u + 2 * 16);
    EXPECT_EQ(bytes[0], 1);  // version 1, two hashes, ascending
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[3], 0);
    Hash first, second;
    std::memcpy(&first.low, &bytes[4], 8);
    std::memcpy(&first.high, &bytes[12], 8);
    std::memcpy(&second.low, &bytes[20], 8);
    std::memcpy(&second.high, &bytes[28], 8);
    EXPECT_LT(first, second);
    // Compared as sets, because which of the two names has the smaller hash depends on their
    // digests.
    EXPECT_EQ(std::set<Hash>({first, second}), std::set<Hash>({Hash::Of("A"), Hash::Of("B")}));
    EXPECT_FALSE(std::filesystem::exists(GameApplication::SavedFilePath() + ".tmp"));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::size_t hashesKept;
    };
    // Leaves 31 bytes: the count still says two, but the second hash has 11 of its 16 bytes and is
    // dropped.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 5);
    std::vector<std::uint8_t> version7 = bytes;
    version7[0] = 7;
    const Case cases[] = {
        {"version 0 is an empty file", {0, 0, 2, 0, 1, 2, 3}, 0},
        {"a cut last hash keeps the first", cut, 1},
        {"too short for a count", {1, 0, 3}, 0},
        {"any other version is read", version7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.file);
        NewRun();
        EXPECT_EQ(app->savedLevelHashes.size(), c.hashesKept);
    }
}

// A missing configuration and an empty one are treated alike. The packaged list is used in their
// place, and if that is empty too, the fallback level is played as number 1.
TEST_F(Progress, LevelListWithoutLevelsStillGivesALevelToPlay) {
    const std::optional<Names> empties[] = {std::nullopt, Names{}};
    for (const auto& empty : empties) {
        app->packagedLevelList.clear();
        app->GenerateLevelList(empty);
        app->BeginLevel();
        EXPECT_EQ(app->GetLevelName(), GameApplication::FALLBACK_LEVEL);
        EXPECT_EQ(app->GetLevelNumber(), 1);

        app->packagedLevelList = {"P1", "P2"};
        app->GenerateLevelList(empty);
        app->BeginLevel();
        EXPECT_EQ(app->GetLevelName(), "P1");
        EXPECT_TRUE(app->NextLevel());
        EXPECT_EQ(app->GetLevelName(), "P2");
        // The win on P1 was saved; without this cleanup the second round would start at P2.
        std::filesystem::remove(GameApplication::SavedFilePath());
        app->savedLevelHashes.clear();
    }
}

// Two levels are already done, so the third win brings the total to 5, the configured minimum. The
// layer is checked before each win, which shows that the view does not open at a total of 3 or 4.
TEST_F(Progress, RatingViewOpensOnceAtTheConfiguredProgress) {
    auto* ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
    Complete({"L1", "L2"});
    const Names levels{"L1", "L2", "L3", "L4", "L5", "L6", "L7"};
    app->GenerateLevelList(levels);
    app->BeginLevel();
    app->RatingMinLevel = 5;
    for (int won = 1; won <= 3; ++won) {
        EXPECT_TRUE(ui->IsLayerEmpty(UILayer::OVERLAY)) << "after " << won - 1 << " wins";
        app->NextLevel();
    }
    world.Step(30);  // the rating view animates in
    ASSERT_EQ(ui->Stack(UILayer::OVERLAY).size(), 1u);
    EXPECT_TRUE(Zandor::OfflineData::GetBool(GameApplication::HAS_SHOW_RATE));

    NewRun();
    app->GenerateLevelList(levels);
    app->BeginLevel();
    // Set again because NewRun made a new object. The UI manager sits on its own object and
    // survives, so the stack still holds the first view and a second one would make the size 2.
    app->RatingMinLevel = 5;
    app->NextLevel();
    world.Step(30);
    EXPECT_EQ(ui->Stack(UILayer::OVERLAY).size(), 1u);
}

TEST_F(Progress, ConfigurationAppliedAgainKeepsThePosition) {
    const Names levels{"A", "B", "C", "D", "E"};
    app->GenerateLevelList(levels);
    app->BeginLevel();
    app->NextLevel();
    app->NextLevel();
    EXPECT_EQ(app->GetLevelName(), "C");
    // The position is kept as a plain number. The list shrinks to C, D, E, and entry 2 of that is
    // E.
    app->GenerateLevelList(levels);  // A and B drop out; position 2 now points two further
    EXPECT_EQ(app->GetLevelName(), "E");
}

TEST_F(Progress, DebugModeWrapsAndPlaysChosenLevels) {
    app->GenerateLevelList(Names{"A", "B", "C"});
    app->BeginLevel();
    app->EnableDebugMode();
    app->NextLevel();
    app->NextLevel();
    EXPECT_EQ(app->GetLevelName(), "C");
    EXPECT_TRUE(app->NextLevel());  // winning the last one starts over with no progress
    EXPECT_EQ(app->GetLevelName(), "A");
    EXPECT_TRUE(app->savedLevelHashes.empty());

    // "goto" with one argument: the chosen level with a random number below the count.
    app->GoToLevel({"Secret"});
    EXPECT_EQ(app->GetLevelName(), "Secret");
    EXPECT_EQ(app->GetLevelIndex(), -1);
    for (int i = 0; i < 20; ++i) {
        const int n = app->GetLevelNumber();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 2);
    }
    // The normal order moves on underneath: this win takes it from A to B and the next one from B
    // to C, which is why C is the level that appears afterwards.
    app->NextLevel();  // the win that leads to the chosen level
    EXPECT_EQ(app->GetLevelName(), "Secret");
    app->NextLevel();  // and the one after it goes back to the normal order
    EXPECT_FALSE(app->IsAtTestLevel());
    EXPECT_EQ(app->GetLevelName(), "C");
    app->GoToLevel({"Secret", "42"});
    EXPECT_EQ(app->GetLevelNumber(), 42);
}

TEST_F(Progress, ConsoleCommandsOfDebugMode) {
    // Set before debug mode starts, so that the later resolution commands have 540 by 960 as the
    // recorded size.
    world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
    app->GenerateLevelList(Names{"A", "B", "C"});
    app->BeginLevel();
    EXPECT_EQ(app->GetTerminal(), nullptr) << "no console outside debug mode";
    app->EnableDebugMode();
    engine::DebugConsole* console = app->GetTerminal();
    ASSERT_NE(console, nullptr);
    for (const char* name : {"help", "goto", "next", "prev", "reset", "clear_save", "whoami", "set_res",
                             "reset_res", "hide_hud", "show_hud"})
        EXPECT_TRUE(console->HasCommand(name)) << name;

    EXPECT_TRUE(console->Execute("whoami"));
    EXPECT_EQ(console->Entries().back().message, "A");
    // Execute returns false when an argument is missing. Arguments that are present but unusable
    // still return true and leave an error entry, as the last lines of this test show.
    EXPECT_FALSE(console->Execute("goto")) << "goto needs a level";
    EXPECT_TRUE(console->Execute("goto Secret 7"));
    EXPECT_EQ(app->testLevelName, "Secret");
    EXPECT_EQ(app->testLevelNumber, 7);

    // A narrower shape keeps the recorded height, a wider one the recorded width; the original
    // shape (or reset_res) brings the recorded size back.
    struct Case {
        const char* line;
        int width, height;
    };
    // The rows run in order in one world, and each size is worked out from the recorded 540 by
    // 960, not from the previous row. For 9 to 32 the height stays 960 and the width becomes 960 *
    // 9 / 32 = 270, even though the row before had left 540 by 540.
    for (const Case& c :
         {Case{"set_res 1 1", 540, 540}, Case{"set_res 9 32", 270, 960}, Case{"reset_res", 540, 960},
          Case{"set_res 2 1", 540, 270}, Case{"set_res 9 16", 540, 960}}) {
        EXPECT_TRUE(console->Execute(c.line)) << c.line;
        EXPECT_EQ(engine::Screen::width(), c.width) << c.line;
        EXPECT_EQ(engine::Screen::height(), c.height) << c.line;
    }
    EXPECT_FALSE(console->Execute("set_res 16"));
    EXPECT_TRUE(console->Execute("set_res wide tall"));
    EXPECT_EQ(console->Entries().back().type, engine::DebugConsole::EntryType::Error);
}

}  // namespace
