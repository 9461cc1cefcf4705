/*
 * Checks the preference store, from typed values in memory to the SQLite file behind them. Sets
 * and deletes change a Preferences object at once and reach the file when it is saved or
 * destroyed, so the tests open a second Preferences on the same file to see what was really
 * written. Inner blocks mark where one store is closed before the next opens. Further tests cover
 * files that cannot be used, saving driven by a World's pause, background and quit events, and the
 * shared default store that follows the data folder.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PreferencesAutoSave.h"
#include "tests/storage/TempDir.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::string file = dir / "prefs.db";
};

// Typed gets against stored values: the default comes back for missing keys and for keys that hold
// another type (no conversion between int, float and string).
void ExpectTypedGets(const Preferences& p) {
    struct Case {
        const char* key;
        char kind;  // 'i', 'f' or 's': which getter
        const char* expected;
    };
    // The getters are called with -1 or "def" as default, so those expected values mean that
    // nothing of that type was found. The "empty" row expects "" instead of "def": a stored empty
    // string is a value, not a missing key.
    const Case cases[] = {
        {"count", 'i', "5"},
        {"count", 'f', "-1"},
        {"count", 's', "def"},
        {"ratio", 'f', "1.5"},
        {"ratio", 'i', "-1"},
        {"ratio", 's', "def"},
        {"name", 's', "Ann"},
        {"name", 'i', "-1"},
        {"name", 'f', "-1"},
        {"whole", 'f', "3"},
        {"whole", 'i', "-1"},  // an integral float stays a
                               // float
        {"empty", 's', ""},
        {"missing", 'i', "-1"},
        {"missing", 'f', "-1"},
        {"missing", 's', "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " as " + c.kind);
        switch (c.kind) {
            case 'i':
                EXPECT_EQ(std::to_string(p.GetInt(c.key, -1)), c.expected);
                break;
            case 'f':
                EXPECT_EQ(p.GetFloat(c.key, -1.f), std::stof(c.expected));
                break;
            default:
                EXPECT_EQ(p.GetString(c.key, "def"), c.expected);
        }
    }
}

TEST_F(PreferencesTest, TypedGetsInMemoryAndAfterReopen) {
    {
        Preferences p(file);
        ASSERT_TRUE(p.IsOpen());
        p.SetInt("count", 5);
        p.SetFloat("ratio", 1.5f);
        p.SetString("name", "Ann");
        p.SetFloat("whole", 3.f);
        p.SetString("empty", "");
        // The same table is checked before the save and again after reopening, so values held in
        // memory and values read from the file must follow the same type rules.
        ExpectTypedGets(p);
        EXPECT_TRUE(p.Save());
    }
    Preferences reopened(file);
    ExpectTypedGets(reopened);
}

TEST_F(PreferencesTest, ValuesRoundTripExactly) {
    const float floats[] = {0.1f,
                            -0.f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The explicit length keeps the NUL and the b after it; built from the literal alone, the
    // string would end at "a".
    const std::string strings[] = {"", std::string("a\0b", 3), "Größe 大 مرحبا", std::string(100000, 'x')};
    const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                 std::numeric_limits<std::int32_t>::max()};
    {
        // This block never calls Save. The values read back below are there because the store
        // writes its pending changes when it is destroyed.
        Preferences p(file);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            p.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            p.SetString("s" + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            p.SetInt("i" + std::to_string(i), ints[i]);
        p.SetInt("", 7);  // the store itself takes any key; guarding keys is the game layer's job
        p.SetInt(std::string("k\0ey", 4), 8);
    }
    LogCapture log;
    Preferences p(file);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default 42 is not among the stored numbers, so a lost value cannot pass for a
        // correct one.
        const float got = p.GetFloat("f" + std::to_string(i), 42.f);
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, floats[i]) << i;
            // Negative zero compares equal to zero, so the comparison above would not notice a
            // lost sign. NaN equals nothing, itself included, and so has its own branch.
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
        }
    }
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(p.GetString("s" + std::to_string(i), "?"), strings[i]) << i;
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(p.GetInt("i" + std::to_string(i), 42), ints[i]) << i;
    EXPECT_EQ(p.GetInt("", 0), 7);
    EXPECT_EQ(p.GetInt(std::string("k\0ey", 4), 0), 8);
    // Shows that the key with a NUL inside was stored at full length and not cut to "k".
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(PreferencesTest, SetReplacesValueAndType) {
    {
        Preferences p(file);
        p.SetInt("k", 1);
        p.Save();
        // The int is already in the file at this point, so the new value must replace a saved
        // entry of another type. The getters see the change at once, before it is written.
        p.SetString("k", "text");
        EXPECT_EQ(p.GetInt("k", -1), -1);
    }
    Preferences p(file);
    EXPECT_EQ(p.GetString("k"), "text");
    EXPECT_EQ(p.GetInt("k", -1), -1);
}

TEST_F(PreferencesTest, HasDeleteAndDeleteAllPersist) {
    {
        Preferences p(file);
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.SetString("c", "3");
        ASSERT_TRUE(p.Save());
        p.DeleteKey("a");
        // Deleting an unknown key does nothing and must not make the following save fail.
        p.DeleteKey("never-there");
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_TRUE(p.HasKey("b"));
        ASSERT_TRUE(p.Save());
    }
    {
        Preferences p(file);
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b"), 2);
        // Delete-all, then new values and a deletion before the save: only the survivors remain.
        p.DeleteAll();
        EXPECT_FALSE(p.HasKey("b"));
        p.SetInt("d", 4);
        p.SetInt("e", 5);
        p.DeleteKey("e");
        ASSERT_TRUE(p.Save());
    }
    Preferences p(file);
    // b and c were in the file before the delete-all, and c was never deleted by name, so its
    // absence shows that the delete-all itself was saved. e was set and removed between two saves
    // and must leave no trace.
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_FALSE(p.HasKey("c"));
    EXPECT_FALSE(p.HasKey("e"));
    EXPECT_EQ(p.GetInt("d"), 4);
}

TEST_F(PreferencesTest, NothingReachesTheFileBeforeSave) {
    Preferences writer(file);
    writer.SetInt("a", 1);
    ASSERT_TRUE(writer.Save());
    writer.SetInt("a", 2);
    writer.SetInt("b", 3);
    writer.DeleteAll();
    writer.SetInt("c", 4);
    EXPECT_TRUE(writer.HasUnsavedChanges());
    {
        // The reader still finds a = 1, although the writer has since set it to 2 and then deleted
        // everything. Sets and deletes alike are held back until Save.
        Preferences reader(file);  // a second connection sees only committed data
        EXPECT_EQ(reader.GetInt("a"), 1);
        EXPECT_FALSE(reader.HasKey("c"));
    }
    ASSERT_TRUE(writer.Save());
    EXPECT_FALSE(writer.HasUnsavedChanges());
    Preferences reader(file);
    EXPECT_FALSE(reader.HasKey("a"));
    EXPECT_EQ(reader.GetInt("c"), 4);
}

// A file that is no usable store, damaged or of another shape, is kept under another name and a
// fresh store takes its place, so that saves work again (instead of memory only for ever).
TEST_F(PreferencesTest, UnusableFileIsSetAsideAndTheStoreStillWorks) {
    struct Case {
        const char* name;
        const char* sql;  // nullptr: the file is 4 KB of junk
        const char* why;
    };
    // The third row has the columns key, type and value and lacks just the primary key, while the
    // fourth has the key but one column too many. Near matches are set aside like junk, so the log
    // text tells the two kinds apart.
    const Case cases[] = {
        {"junk bytes", nullptr, "not a usable preference store"},
        {"other columns", "CREATE TABLE prefs (k TEXT, v TEXT)", "has another shape"},
        {"no primary key", "CREATE TABLE prefs (key TEXT, type INTEGER, value)", "has another shape"},
        {"an extra column", "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value, note)",
         "has another shape"},
        {"a view of that name", "CREATE TABLE t (a); CREATE VIEW prefs AS SELECT a FROM t",
         "has another shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files from the previous case must go, or an old .unreadable copy would satisfy the
        // check below even if nothing had been moved this time.
        std::filesystem::remove(file);
        std::filesystem::remove(file + ".unreadable");
        if (c.sql) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        } else {
            std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
        }
        LogCapture log;
        {
            Preferences p(file);
            EXPECT_TRUE(p.IsOpen());
            EXPECT_FALSE(p.HasKey("a"));
            p.SetInt("a", 1);
            EXPECT_TRUE(p.Save());
        }
        EXPECT_TRUE(log.Contains(c.why)) << log.Text();
        EXPECT_TRUE(log.Contains("moved to")) << log.Text();
        EXPECT_TRUE(std::filesystem::exists(file + ".unreadable"));
        // A new store reads the value from disk, which proves that the save went to the
        // replacement file and not just to memory.
        EXPECT_EQ(Preferences(file).GetInt("a"), 1);
    }
}

TEST_F(PreferencesTest, UnopenableStoreKeepsValuesInMemoryAndLogsFailedSaves) {
    LogCapture log;
    // A folder cannot be opened as a database, yet set and get go on working from memory. The
    // failed save leaves the changes marked as unsaved, so they are not taken for written.
    Preferences p(dir.path().string());  // a folder, not a file
    p.SetInt("a", 1);
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(p.HasUnsavedChanges());
    EXPECT_GT(log.Errors(), 0);
}

// Pause and quit write pending changes; an un-paused frame does not.
TEST_F(PreferencesTest, AutoSaveWritesOnPauseAndQuit) {
    struct Case {
        const char* name;
        void (*trigger)(World&);
    };
    // Pause and background are notices that need a step to be acted on, whereas Shutdown has to
    // save before it returns. Lambdas without captures convert to the plain function pointer in
    // Case.
    const Case cases[] = {
        {"pause",
         [](World& w) {
             w.NotifyPause(true);
             w.Step();
         }},
        {"background",
         [](World& w) {
             w.NotifyBackground(true);
             w.Step();
         }},
        {"quit", [](World& w) { w.Shutdown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caseFile = dir / (std::string(c.name) + ".db");
        // The world is declared after the store, so it is destroyed first and its auto-save
        // component does not outlive the store it points to.
        Preferences prefs(caseFile);
        World world;
        PreferencesAutoSave::Install(world, &prefs);
        prefs.SetInt("k", 1);
        world.Step(3);
        // Ordinary frames and a notice of not being paused must leave the file alone, so the key
        // is still missing from it just before the trigger.
        world.NotifyPause(false);
        world.Step();
        EXPECT_FALSE(Preferences(caseFile).HasKey("k"));
        c.trigger(world);
        EXPECT_FALSE(prefs.HasUnsavedChanges());
        EXPECT_EQ(Preferences(caseFile).GetInt("k"), 1);
    }
}

TEST_F(PreferencesTest, AutoSaveIsInstalledOnceAndSurvivesSceneLoads) {
    Preferences prefs(file);
    World world;
    auto& first = PreferencesAutoSave::Install(world, &prefs);
    // Compared by address: a repeated Install returns the component already there and adds no
    // second one.
    auto& second = PreferencesAutoSave::Install(world, &prefs);
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first.gameObject().IsPersistent());
}

TEST_F(PreferencesTest, DefaultStoreLivesInThePersistentDataFolder) {
    Paths::SetPersistentDataPath((dir.path() / "one").string());
    // No Save follows here. The value must reach the first folder through the change of path on
    // its own, and the default store opened afterwards must start without it.
    Preferences::Default().SetString("who", "one");
    // Moving the data folder saves the old store and opens one in the new folder.
    Paths::SetPersistentDataPath((dir.path() / "two").string());
    EXPECT_FALSE(Preferences::Default().HasKey("who"));
    Preferences::Default().SetString("who", "two");
    // Closing writes the pending "two" into the second folder. It comes before the path is
    // restored and before the files are opened directly, so that both can be read in their final
    // state.
    Preferences::CloseDefault();
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Preferences(dir / "one/preferences.db").GetString("who"), "one");
    EXPECT_EQ(Preferences(dir / "two/preferences.db").GetString("who"), "two");
}

}  // namespace
}  // namespace engine
