// The records tool as the build and developers use it: decode and encode round trip, exit codes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/records/RecordCodec.h"
#include "src/core/records/RecordFiles.h"
#include "tests/records/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The arguments pass through the shell, so callers can redirect output with >, and paths must not
// contain spaces. The status from system() is unpacked into the exit code; a run that did not exit
// normally gives -1, which no exit code can equal.
int RunTool(const std::string& args) {
    const int status =
        std::system((std::string(BOLTFALL_RECORDS_TOOL) + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test a scratch directory with the process id in its name, so test processes running side
// by side do not overwrite each other's files. In names a reference vector, and Out names a file
// in the scratch directory, which is removed afterwards with all it holds.
class RecordsTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("boltfall_tool_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string In(const char* name) const { return std::string(BOLTFALL_TESTDATA_DIR) + "/nrbf/" + name; }
    std::string Out(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(RecordsTool, DecodeThenEncodeGivesTheSameFile) {
    for (auto [name, kind] :
         {std::pair{"tracking_7.bin", "tracking"}, std::pair{"config_remote.bin", "config"}}) {
        SCOPED_TRACE(name);
        // Decoding is not told the record kind, while encoding from JSON must be. The ASSERTs stop
        // the test at the first failing step, so a later step does not work on a missing file.
        ASSERT_EQ(RunTool("decode " + In(name) + " > " + Out("out.json")), 0);
        ASSERT_EQ(RunTool(std::string("encode ") + kind + " " + Out("out.json") + " " + Out("out.bin")), 0);
        EXPECT_EQ(records_test::ReadBytes(Out("out.bin")), records_test::Vector(name));
    }
}

// Nulls survive the tool for every record kind: a file written from JSON with null members decodes
// to those nulls, and encoding the decoded JSON gives the same bytes. The game reads the same file
// with a null nested record as its defaults and a null level list as null, not as an empty list.
TEST_F(RecordsTool, NullMembersSurviveARoundTrip) {
    struct Case {
        const char* kind;
        const char* json;
        // Also tells the two config cases apart further down: an empty list of keys means the case
        // whose level list and nested record are present.
        std::vector<const char*> nullKeys;  // of the (first) record in the decoded JSON
    };
    // The first config sets giftLevel among the nulls to show that a present value survives beside
    // them. The second has an empty level list, which must not turn into null, and a nested record
    // with one member. The last has a second event that leaves out all keys but one.
    const Case cases[] = {
        {"config",
         R"({"cfgId": null, "debugCode": null, "levelsData": null, "adsFrequencyDef": null,
             "discordLink": null, "giftLevel": 12})",
         {"cfgId", "debugCode", "levelsData", "adsFrequencyDef", "discordLink"}},
        {"config", R"({"levelsData": [], "adsFrequencyDef": {"RetryTime": 4}})", {}},
        {"tracking",
         R"([{"eventName": null, "value": null, "timeInMs": 7, "id": null, "cfgId": null,
                         "appVersion": null, "level": null}, {"eventName": "open"}])",
         {"eventName", "value", "id", "cfgId", "appVersion", "level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it.
        std::ofstream(Out("in.json")) << c.json;
        ASSERT_EQ(RunTool(std::string("encode ") + c.kind + " " + Out("in.json") + " " + Out("first.bin")),
                  0);
        ASSERT_EQ(RunTool("decode " + Out("first.bin") + " > " + Out("decoded.json")), 0);
        ASSERT_EQ(
            RunTool(std::string("encode ") + c.kind + " " + Out("decoded.json") + " " + Out("second.bin")),
            0);
        // The path is JSON to first.bin, to decoded.json, to second.bin. A null lost while
        // decoding would change what is encoded the second time.
        EXPECT_EQ(records_test::ReadBytes(Out("second.bin")), records_test::ReadBytes(Out("first.bin")));

        std::ifstream in(Out("decoded.json"));
        auto decoded = nlohmann::ordered_json::parse(in);
        // Tracking files decode to an array and configurations to a single object. Both branches
        // are existing values, so the reference binds without a copy.
        const auto& record = decoded.is_array() ? decoded.at(0) : decoded;
        for (const char* key : c.nullKeys)
            EXPECT_TRUE(record.at(key).is_null()) << key;
        if (std::string(c.kind) == "config") {
            const auto config =
                Zandor::RecordFiles::DecodeGameConfig(records_test::ReadBytes(Out("first.bin")));
            // False for the null list of the first case and true for the [] of the second, which
            // is present though it has no elements.
            EXPECT_EQ(config.levelsData.has_value(), c.nullKeys.empty());
            // Encodes with the game's own codec instead of the tool.
            EXPECT_EQ(Zandor::RecordFiles::DecodeGameConfig(engine::EncodeRecord(config)).levelsData,
                      config.levelsData)
                << "the game's own writes keep a null level list too";
            if (!c.nullKeys.empty()) {
                EXPECT_EQ(config.adsFrequencyDef, Zandor::AdsFrequencyDef{});
                // A null here reads as an empty string, unlike the level list, which can stay
                // null.
                EXPECT_EQ(config.cfgId, "");
                EXPECT_EQ(config.giftLevel, 12);
            } else {
                EXPECT_EQ(config.adsFrequencyDef.RetryTime, 4);
            }
        }
    }
}

TEST_F(RecordsTool, ExitCodes) {
    // Exit code 2 stands for a wrong command line, including an unknown record kind, and 1 for an
    // input that cannot be used: absent, not a record file, not JSON or not a regular file.
    EXPECT_EQ(RunTool(""), 2);
    EXPECT_EQ(RunTool("decode"), 2);
    EXPECT_EQ(RunTool("encode scores " + In("tracking_1.bin") + " " + Out("x")), 2);
    EXPECT_EQ(RunTool("decode " + Out("absent.bin")), 1);
    EXPECT_EQ(RunTool("decode " + In("EXPECTED.txt")), 1);
    EXPECT_EQ(RunTool("encode config " + In("EXPECTED.txt") + " " + Out("x.bin")), 1);
    // The failed encode above must not leave an output file behind.
    EXPECT_FALSE(fs::exists(Out("x.bin")));
    // Nothing ever writes to this pipe, so a tool that simply opened it for reading would block
    // and hang the test.
    ASSERT_EQ(::mkfifo(Out("pipe.bin").c_str(), 0600), 0);
    EXPECT_EQ(RunTool("decode " + Out("pipe.bin")), 1) << "refused, not waited on";
    EXPECT_EQ(RunTool("encode config " + Out("pipe.bin") + " " + Out("x.bin")), 1);
}

}  // namespace
