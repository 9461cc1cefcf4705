/*
 * Checks what the server reads from outside before it serves anything: its configuration file, the
 * campaign list with its pictures, the command line and the event database. The loaders share one
 * contract, which the tests lean on: a failure returns null and explains itself in an error
 * string, while the option parser returns a result code beside its text. Most tests run a table of
 * inputs with one fault each and look for a fragment of the message, so the wording around it may
 * change. Files are written into a temporary folder and overwritten from case to case.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "server/EventStore.h"
#include "server/ServedContent.h"
#include "server/ServerOptions.h"
#include "tests/server/ServerFixture.h"
#include "tests/storage/TempDir.h"

namespace BoltfallServer::test {
namespace {

// Replaces whatever the file held, so one path can serve a whole table of cases. Binary mode keeps
// the bytes exactly as given.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ServedConfig, RefusesFaultyFilesNamingTheKey) {
    TempDir dir;
    struct Case {
        std::string text, reason;
    };
    // The reason has to name the place of the fault, down to the index in a list ("levelsData[1]")
    // or the nested key ("adsFrequencyDef.RetryTime"). 3000000000 is a valid JSON number but above
    // 2147483647, the largest 32-bit integer, and must be refused instead of wrapping round. An
    // empty levelsData list is accepted as such, which is why rows with other faults can use it.
    const std::vector<Case> cases = {
        {R"({"cfgId": "a", "levelsData": ["L1"], "levelData": []})", "unknown key \"levelData\""},
        {R"({"levelsData": ["L1"]})", "cfgId is required"},
        {R"({"cfgId": "a/../b", "levelsData": ["L1"]})", "cfgId may hold only"},
        {R"({"cfgId": "a"})", "levelsData is required"},
        {R"({"cfgId": "a", "levelsData": null})", "levelsData must be a list"},
        {R"({"cfgId": "a", "levelsData": ["L1", 2]})", "levelsData[1]: expected a string"},
        {R"({"cfgId": "a", "levelsData": [], "giftLevel": "10"})", "giftLevel: expected an integer"},
        {R"({"cfgId": "a", "levelsData": [], "giftLevel": 3000000000})", "giftLevel: number out of range"},
        {R"({"cfgId": "a", "levelsData": [], "showCrossPromote": 1})",
         "showCrossPromote: expected true or false"},
        {R"({"cfgId": "a", "levelsData": [], "adsFrequencyDef": {"RetryTime": 1.5}})",
         "adsFrequencyDef.RetryTime: expected an integer"},
        {R"({"cfgId": "a", "levelsData": ["L1", ""]})", "levelsData[1] is empty"},
        {R"({"cfgId": "a", "levelsData": [], "adsFrequencyDef": {"Retry": 1}})",
         "unknown key \"adsFrequencyDef.Retry\""},
        {R"({"cfgId": "a", "levelsData": [)", "malformed JSON"},
    };
    for (const auto& c : cases) {
        Write(dir / "config.json", c.text);
        std::string error;
        EXPECT_EQ(ServedConfig::Load(dir / "config.json", error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected '" << c.reason << "' in: " << error;
    }
}

TEST(ServedConfig, AChangedFileGetsANewAddress) {
    TempDir dir;
    std::string error;
    Write(dir / "config.json", R"({"cfgId": "live", "levelsData": ["L1", "L2"]})");
    auto first = ServedConfig::Load(dir / "config.json", error);
    ASSERT_TRUE(first) << error;
    // Loaded again before the file changes: the same content has to give the same address, so the
    // address cannot depend on the time or on a load counter.
    auto again = ServedConfig::Load(dir / "config.json", error);
    Write(dir / "config.json", R"({"cfgId": "live", "levelsData": ["L1", "L2", "L3"]})");
    auto changed = ServedConfig::Load(dir / "config.json", error);
    ASSERT_TRUE(again && changed);
    EXPECT_EQ(first->FilePath(), again->FilePath());
    EXPECT_NE(first->FilePath(), changed->FilePath());
    // rfind with position 0 only matches at the very start, so this tests for a prefix. The cfgId
    // is part of the address, which is a reason to restrict its characters.
    EXPECT_EQ(changed->FilePath().rfind("config/live-", 0), 0u);
}

TEST(CampaignCatalog, RefusesFaultyCampaigns) {
    TempDir dir;
    std::filesystem::copy_file(SamplesDir() + "/campaigns/gems.png", dir / "sheet.png");  // 512 x 256
    Write(dir / "notpng.png", "GIF89a....");
    // Pastes its arguments into the JSON without escaping them, so they must not contain quotes or
    // backslashes.
    auto campaign = [](const std::string& id, const std::string& image, const std::string& resolution) {
        return R"({"campaignId": ")" + id + R"(", "name": "Game", "bundleId": "com.x", "image": ")" + image +
               R"(", "resolution": ")" + resolution + R"("})";
    };
    struct Case {
        std::string campaigns, reason;
    };
    // The sheet of 512 x 256 splits evenly into cells of 128 (4 across, 2 down), but 100 leaves 12
    // over in the width. Paths with folders are refused even though "../sheet.png" looks like a
    // plausible picture, and notpng.png shows that the content counts, not the file ending. The
    // last row joins two valid campaigns with the same identifier.
    const std::vector<Case> cases = {
        {campaign("a", "../sheet.png", "128x128"), "must be a file name inside the campaigns folder"},
        {campaign("a", "/etc/passwd", "128x128"), "must be a file name inside the campaigns folder"},
        {campaign("a", "missing.png", "128x128"), "cannot read"},
        {campaign("a", "notpng.png", "128x128"), "is not a PNG picture"},
        {campaign("a", "sheet.png", "100x100"), "does not divide into cells of 100"},
        {campaign("a", "sheet.png", "x128"), "resolution must read WIDTHxHEIGHT"},
        {campaign("a b", "sheet.png", "128x128"), "campaignId may hold only"},
        {campaign("a", "sheet.png", "128x128") + "," + campaign("a", "sheet.png", "128x128"),
         "repeats an earlier"},
    };
    for (const auto& c : cases) {
        Write(dir / "campaigns.json", R"({"campaigns": [)" + c.campaigns + "]}");
        std::string error;
        EXPECT_EQ(CampaignCatalog::Load(dir / "campaigns.json", error), nullptr) << c.campaigns;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected '" << c.reason << "' in: " << error;
    }
    // The same helper with nothing wrong has to load, which shows that the refusals above came
    // from their faults and not from the template. Width and height are those of the whole sheet,
    // not of a cell.
    Write(dir / "campaigns.json", R"({"campaigns": [)" + campaign("a", "sheet.png", "128x128") + "]}");
    std::string error;
    auto catalog = CampaignCatalog::Load(dir / "campaigns.json", error);
    ASSERT_TRUE(catalog) << error;
    EXPECT_EQ(catalog->Campaigns()[0].width, 512);
    EXPECT_EQ(catalog->Campaigns()[0].height, 256);
}

TEST(ServerOptions, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        ParseResult result;
        std::string error;
    };
    const std::vector<std::string> needed = {"--token", "t", "--config", "c.json", "--campaigns", "p.json"};
    // Adds to a copy of the smallest set of arguments that is accepted, so a row fails only
    // through what it adds.
    auto plus = [&](std::vector<std::string> more) {
        std::vector<std::string> a = needed;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // Port 0 is valid, while 70000 lies above the highest port, 65535, and "12x" must not be read
    // as 12. In the last row the tracking path collides with another path the server already uses.
    // Rows with an empty error text check the result only.
    const std::vector<Case> cases = {
        {plus({}), ParseResult::Run, ""},
        {plus({"--port", "0", "--db", "x.db", "--verbose"}), ParseResult::Run, ""},
        {plus({"--help"}), ParseResult::Help, ""},
        {{"--config", "c.json", "--campaigns", "p.json"}, ParseResult::Bad, "no access token"},
        {{"--token", "t", "--campaigns", "p.json"}, ParseResult::Bad, "no configuration"},
        {plus({"--port", "70000"}), ParseResult::Bad, "--port must be"},
        {plus({"--port", "12x"}), ParseResult::Bad, "--port must be"},
        {plus({"--port"}), ParseResult::Bad, "needs a value"},
        {plus({"--threads", "0"}), ParseResult::Bad, "--threads must be"},
        {plus({"--frobnicate", "1"}), ParseResult::Bad, "unknown option --frobnicate"},
        {plus({"--tracking-path", "/rc/config"}), ParseResult::Bad, "must differ"},
    };
    // A token left in the environment would satisfy the row that expects "no access token".
    unsetenv("BOLTFALL_SERVER_TOKEN");
    for (const auto& c : cases) {
        // Fresh options for each row, so that nothing set by an earlier row fills a gap in a later
        // one.
        ServerOptions o;
        std::string error;
        EXPECT_EQ(ParseOptions(c.args, o, &error), c.result) << c.error;
        if (!c.error.empty()) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    ServerOptions o;
    ASSERT_EQ(ParseOptions(plus({"--tracking-path", "/ev/batch", "--public-url", "http://h:1"}), o, nullptr),
              ParseResult::Run);
    // Both values are normalised: the path loses its leading slash and the public address gains a
    // trailing one.
    EXPECT_EQ(o.trackingPath, "ev/batch");
    EXPECT_EQ(o.publicUrl, "http://h:1/");
    // The token may come from the environment instead of the command line (where `ps` shows it).
    setenv("BOLTFALL_SERVER_TOKEN", "from-env", 1);
    ServerOptions fromEnv;
    EXPECT_EQ(ParseOptions({"--config", "c", "--campaigns", "p"}, fromEnv, nullptr), ParseResult::Run);
    EXPECT_EQ(fromEnv.token, "from-env");
    // The environment belongs to the whole process, so the variable is removed again for the tests
    // that follow.
    unsetenv("BOLTFALL_SERVER_TOKEN");
}

TEST(EventStore, RefusesADatabaseOfANewerSchemaAndKeepsEventsAcrossReopening) {
    TempDir dir;
    const std::string path = dir / "s.db";
    std::string error;
    {
        // The store lives only in this block. It is closed before the next one opens the file, so
        // the event counted there has to come from disk.
        auto store = EventStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        TrackingMessage m;
        m.zdUid = "u";
        m.subMessages.push_back({"open", "", 1, "s", "c", "1", ""});
        EXPECT_EQ(store->StoreBatch("main", m, 5).stored, 1);
    }
    {
        auto store = EventStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->Summary().events, 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Raises the schema number kept in the database file itself, past the one the store knows.
    // This goes through SQLite directly, and the connection is closed before the store tries the
    // file again.
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(EventStore::Open(path, error), nullptr);
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    // A folder that cannot be made is reported, not crashed on.
    Write(dir / "file", "x");
    // A plain file stands where the path needs a folder, so file/sub cannot be created.
    EXPECT_EQ(EventStore::Open(dir / "file/sub/s.db", error), nullptr);
    EXPECT_NE(error.find("cannot"), std::string::npos) << error;
}

}  // namespace
}  // namespace BoltfallServer::test
