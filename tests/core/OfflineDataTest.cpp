/*
 * Exercises the typed key-value access of OfflineData against a real preferences store in a
 * temporary folder. Each test points the persistent path at its own folder first, and closes the
 * shared default store afterwards, so no values carry over. Reads never fail: a missing key, an
 * empty key or a value of another kind gives the caller's default.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "src/core/OfflineData.h"
#include "tests/storage/TempDir.h"

using Zandor::OfflineData;

namespace {

class OfflineDataTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(dir.path().string());
    }
    void TearDown() override {
        // Closed before the path is reset, so the next test opens a new store in its own folder.
        engine::Preferences::CloseDefault();
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }
    // A fixture member is destroyed after TearDown, so the folder is still there while the store
    // closes.
    TempDir dir;
};

TEST_F(OfflineDataTest, GetBoolIsTrueOnlyForTheInteger1) {
    struct Case {
        const char* name;
        std::function<void()> store;  // what the key holds
        bool defaultValue;
        bool expected;
    };
    // Where a stored integer decides the answer, the default is the opposite of the expected
    // result: 2 with default true must give false, so falling back to the default would fail. A
    // string "1" is not an integer and does give the default.
    const Case cases[] = {
        {"1", [] { OfflineData::SetInt("k", 1); }, false, true},
        {"0", [] { OfflineData::SetInt("k", 0); }, true, false},
        {"2", [] { OfflineData::SetInt("k", 2); }, true, false},
        {"-1", [] { OfflineData::SetInt("k", -1); }, true, false},
        {"missing, default true", [] {}, true, true},
        {"missing, default false", [] {}, false, false},
        {"a string, default true", [] { OfflineData::SetString("k", "1"); }, true, true},
        {"SetBool(true)", [] { OfflineData::SetBool("k", true); }, false, true},
        {"SetBool(false)", [] { OfflineData::SetBool("k", false); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row reuses the same key, so without this the "missing" rows would find the -1
        // stored just before them.
        OfflineData::ClearKey("k");
        c.store();
        EXPECT_EQ(OfflineData::GetBool("k", c.defaultValue), c.expected);
    }
    OfflineData::SetBool("flag", true);
    // The default of 7 shows that the 1 was really read from the store.
    EXPECT_EQ(OfflineData::GetInt("flag", 7), 1);  // booleans are stored as integers
}

TEST_F(OfflineDataTest, EmptyKeysNeverReachTheStore) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* message;  // "" when the message is not fixed
    };
    // For SetInt and SetBool only the tag at the start of the line is checked, as their wording is
    // not fixed.
    const Case cases[] = {
        {"SetString", [] { OfflineData::SetString("", "x"); },
         "[Zandor]ZandorOfflineData - SetString: Key can't null"},
        {"SetFloat", [] { OfflineData::SetFloat("", 1.5f); },
         "[Zandor]ZandorOfflineData - SetFloat: Key can't null"},
        {"SetInt", [] { OfflineData::SetInt("", 3); }, "[Zandor]"},
        {"SetBool", [] { OfflineData::SetBool("", true); }, "[Zandor]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.write();
        EXPECT_EQ(log.Errors(), 1);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test and the line end after the message does no harm.
        EXPECT_EQ(log.Text().rfind(c.message, 0), 0u) << log.Text();
        EXPECT_FALSE(OfflineData::ContainsKey(""));
    }
    // A refused write must not mark the store as changed either.
    EXPECT_FALSE(engine::Preferences::Default().HasUnsavedChanges());
    EXPECT_EQ(OfflineData::GetString("", "dflt"), "dflt");
    EXPECT_EQ(OfflineData::GetFloat("", 2.5f), 2.5f);
    EXPECT_EQ(OfflineData::GetInt("", -4), -4);
    EXPECT_TRUE(OfflineData::GetBool("", true));
}

TEST_F(OfflineDataTest, ValuesRoundTripAndReadsOfAnotherKindAnswerTheDefault) {
    OfflineData::SetString("LANGUAGE", "vi");
    OfflineData::SetFloat("volume", 0.25f);
    OfflineData::SetInt("SAVE_MONEY", 1200);
    EXPECT_EQ(OfflineData::GetString("LANGUAGE", "en"), "vi");
    EXPECT_EQ(OfflineData::GetFloat("volume", 1), 0.25f);
    EXPECT_EQ(OfflineData::GetInt("SAVE_MONEY", 0), 1200);
    // "LANGUAGE" holds text, so reading it as an integer gives the 9 passed in; there is no
    // conversion and no error.
    EXPECT_EQ(OfflineData::GetInt("LANGUAGE", 9), 9);
    EXPECT_EQ(OfflineData::GetString("SAVE_MONEY", "none"), "none");
    EXPECT_EQ(OfflineData::GetString("missing", "none"), "none");

    EXPECT_TRUE(OfflineData::ContainsKey("SAVE_MONEY"));
    OfflineData::ClearKey("SAVE_MONEY");
    EXPECT_FALSE(OfflineData::ContainsKey("SAVE_MONEY"));
    OfflineData::ClearKey("never-set");  // harmless

    // Nothing here forces a write; the application saves at pause and quit.
    EXPECT_TRUE(engine::Preferences::Default().HasUnsavedChanges());
}

}  // namespace
