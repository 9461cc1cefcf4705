/*
 * Exercises the file side of Utils: saving, loading, deleting and converting records, plus
 * whole-file reads and the JSON request body. The file tests share a fixture that makes a new
 * temporary folder the persistent data path, so a bare name given to Utils can also be reached
 * directly through dir. Records are compared by value after a round trip, and stored reference
 * files cover data that the test run did not write itself. Saving and reading are held to
 * different failure rules: a failed save is logged and answers false, while a record that cannot
 * be read throws to the caller.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "src/core/Utils.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"
#include "tests/storage/TempDir.h"

using Zandor::GameConfig;
using Zandor::TrackingEvent;
using Zandor::Utils;
namespace fs = std::filesystem;
using Queue = std::vector<TrackingEvent>;

namespace {

// Ends in a slash, so tests append the bare file name. Joining by adjacent literals needs the
// macro to expand to a string literal.
const std::string kVectors = BOLTFALL_TESTDATA_DIR "/nrbf/";

// Builds the same entries for the same n, so a test can compare a loaded queue with a second call.
// Odd entries carry a value and even ones do not: i = 1 gives level_start_1, Boltfall_1 and time
// 1718000000001. A queue needs at least two entries to cover both forms.
Queue MakeQueue(int n) {
    Queue q;
    for (int i = 0; i < n; ++i)
        q.push_back({"level_start_" + std::to_string(i),
                     i % 2 ? std::optional<std::string>("Boltfall_" + std::to_string(i)) : std::nullopt,
                     1718000000000 + i, "uid", "cfg", "1.0", std::nullopt});
    return q;
}

// gtest builds a new fixture for each test, so no files carry over. The data path and log echo are
// set through static calls and outlive the fixture object, which is why TearDown puts them back
// before dir is destroyed.
class UtilsFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(dir.path().string());
    }
    void TearDown() override {
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }
    TempDir dir;
};

TEST_F(UtilsFilesTest, RecordFilesRoundTripInThePersistentFolder) {
    const Queue queue = MakeQueue(7);
    ASSERT_TRUE(Utils::SaveFile(queue, "tracking.bin"));
    EXPECT_TRUE(Utils::IsSaveFileExist("tracking.bin"));
    EXPECT_EQ(Utils::LoadFile<Queue>("tracking.bin"), queue);

    GameConfig config;
    config.cfgId = "cfg_remote_42";
    config.levelsData = {"Boltfall_1", "Boltfall_2"};
    ASSERT_TRUE(Utils::SaveFile(config, "save.bin", "   "));  // blank folder: the persistent one
    // Reading by full path shows where the blank folder really led; loading by bare name could
    // hide a wrong folder if both calls made the same choice.
    EXPECT_EQ(Utils::LoadFileFullPath<GameConfig>(dir / "save.bin"), config);

    // Another folder, named by the caller.
    fs::create_directories(dir.path() / "other");
    // The folder has to be created first, because a save into a missing folder is expected to
    // fail.
    ASSERT_TRUE(Utils::SaveFile(config, "save.bin", dir / "other"));
    EXPECT_EQ(Utils::LoadFileFullPath<GameConfig>(dir / "other/save.bin"), config);
}

TEST_F(UtilsFilesTest, ShorterRewritesReadBackAndLeaveNoTail) {
    ASSERT_TRUE(Utils::SaveFile(MakeQueue(20), "tracking.bin"));
    const auto longSize = fs::file_size(dir / "tracking.bin");
    ASSERT_TRUE(Utils::SaveFile(MakeQueue(2), "tracking.bin"));
    EXPECT_LT(fs::file_size(dir / "tracking.bin"), longSize);  // replaced whole, not overwritten in place
    EXPECT_EQ(Utils::LoadFile<Queue>("tracking.bin"), MakeQueue(2));
    // This depends on the temporary name being the target name plus .tmp. If the save code changes
    // that suffix, the check passes without testing anything.
    EXPECT_FALSE(fs::exists(dir / "tracking.bin.tmp"));

    // Files of earlier installations were overwritten in place and keep the older version's tail.
    const auto shortBytes = Zandor::detail::EncodeRecordFile(MakeQueue(1));
    {
        // Opening with in and out keeps the existing content, whereas out alone would truncate it.
        // The one-entry bytes replace the front of the two-entry file and the rest stays as the
        // tail. The inner scope closes the stream, so the bytes are on disk before the load.
        std::fstream f(dir / "tracking.bin", std::ios::in | std::ios::out | std::ios::binary);
        f.write(reinterpret_cast<const char*>(shortBytes.data()),
                static_cast<std::streamsize>(shortBytes.size()));
    }
    EXPECT_EQ(Utils::LoadFile<Queue>("tracking.bin"), MakeQueue(1));
    EXPECT_EQ(Utils::LoadFileFullPath<Queue>(kVectors + "tracking_overwritten.bin").size(), 1u);
}

TEST_F(UtilsFilesTest, SaveFailuresAreLoggedAndAnswerFalse) {
    struct Case {
        const char* name;
        std::string fileName;
        std::string folder;
    };
    // The rows with an empty folder argument are about the name alone: a name must be non-empty
    // and must not lead to another folder, whether above or below.
    const Case cases[] = {
        {"missing folder", "save.bin", dir / "no/such/folder"},
        {"empty name", "", ""},
        {"name climbing out", "..", ""},
        {"name with a folder", "../escape.bin", ""},
        {"name with a sub-folder", "sub/save.bin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each turn, so the count of one error belongs to this case only.
        engine::LogCapture log;
        EXPECT_FALSE(Utils::SaveFile(GameConfig{}, c.fileName, c.folder));
        EXPECT_EQ(log.Errors(), 1);
        // Searching backwards from position 0 can only match at the start, so a result of 0 means
        // the text begins with the prefix.
        EXPECT_EQ(log.Text().rfind("[Exception Catched]", 0), 0u) << log.Text();
    }
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.bin"));
}

TEST_F(UtilsFilesTest, ReadFailuresReachTheCaller) {
    ASSERT_TRUE(Utils::SaveFile(GameConfig{}, "save.bin"));
    const auto bytes = *Utils::LoadDataFile(dir / "save.bin");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded below.
    std::ofstream(dir / "truncated.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    std::ofstream(dir / "text.bin") << "not a record file";

    EXPECT_THROW(Utils::LoadFile<GameConfig>("missing.bin"), engine::RecordError);
    EXPECT_THROW(Utils::LoadFile<GameConfig>("truncated.bin"), engine::RecordError);
    EXPECT_THROW(Utils::LoadFile<GameConfig>("text.bin"), engine::RecordError);
    EXPECT_THROW(Utils::LoadFile<Queue>("save.bin"), engine::RecordError);  // a config is not a queue
    // A refused name has its own exception type, distinct from unreadable content, even though
    // save.bin itself exists in the folder.
    EXPECT_THROW(Utils::LoadFile<GameConfig>("../save.bin"), std::invalid_argument);
    EXPECT_THROW(Utils::ConvertByteArrayToSerializeObject<GameConfig>({}), engine::RecordError);
}

TEST_F(UtilsFilesTest, ReadsFromMemoryMatchTheReferenceVectors) {
    const auto bytes = *Utils::LoadDataFile(kVectors + "tracking_7.bin");
    const Queue queue = Utils::ConvertByteArrayToSerializeObject<Queue>(bytes);
    // Must stop the test on a mismatch, since queue[1] below would be out of range in a shorter
    // queue.
    ASSERT_EQ(queue.size(), 7u);
    EXPECT_EQ(queue[1].eventName, "level_attempts_12");
    EXPECT_EQ(queue[1].value, "Boltfall_12");
    EXPECT_EQ(Utils::ConvertByteArrayToSerializeObject<GameConfig>(
                  *Utils::LoadDataFile(kVectors + "config_default.bin")),
              GameConfig{});
}

// True means a file was really removed. A missing file, a refused name and a second delete all
// answer false, and the first two must also leave the log empty.
TEST_F(UtilsFilesTest, DeletingAnswersWhetherAFileWent) {
    engine::LogCapture log;
    EXPECT_FALSE(Utils::DeleteSaveFile("tracking.bin"));
    EXPECT_FALSE(Utils::DeleteSaveFile("../tracking.bin"));
    EXPECT_EQ(log.Text(), "");  // nothing to delete is not an error
    ASSERT_TRUE(Utils::SaveFile(MakeQueue(1), "tracking.bin"));
    EXPECT_TRUE(Utils::DeleteSaveFile("tracking.bin"));
    EXPECT_FALSE(Utils::IsSaveFileExist("tracking.bin"));
    EXPECT_FALSE(Utils::DeleteSaveFile("tracking.bin"));
}

TEST_F(UtilsFilesTest, WholeFileReads) {
    EXPECT_EQ(Utils::LoadTextFile(dir / "none.txt"), "");
    EXPECT_FALSE(Utils::LoadDataFile(dir / "none.bin").has_value());
    std::ofstream(dir / "a.txt") << "line 1\nline 2";
    EXPECT_EQ(Utils::LoadTextFile(dir / "a.txt"), "line 1\nline 2");
    std::ofstream(dir / "empty.bin");
    // An existing empty file gives an empty vector, while a missing one gives no value. The text
    // read makes no such distinction, as a missing file reads as an empty string.
    EXPECT_EQ(Utils::LoadDataFile(dir / "empty.bin"), std::vector<std::uint8_t>{});
}

// An absent value is written as an empty string, neither null nor left out. The comparison is on
// exact text, so reordering or renaming a key breaks it.
TEST(UtilsJsonBodyTest, BodyIsTheUtf8JsonTextWithDeclaredKeysInOrder) {
    const TrackingEvent e{"open", std::nullopt, 5, "uid", "cfg", "1.0", "Boltfall_1"};
    const auto body = Utils::GetBodyRawFromSerializeClass(e);
    EXPECT_EQ(
        std::string(body.begin(), body.end()),
        R"({"eventName":"open","value":"","timeInMs":5,"id":"uid","cfgId":"cfg","appVersion":"1.0","level":"Boltfall_1"})");
}

}  // namespace
