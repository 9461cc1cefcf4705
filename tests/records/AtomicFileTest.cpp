// Whole-file replacement: the new content fully replaces the old (no tail of a longer old file),
// failures are errors, and a writer killed at any moment leaves the old or the new content.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/records/AtomicFile.h"
#include "engine/records/RecordError.h"
#include "src/core/records/RecordFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("boltfall_atomic_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::vector<std::uint8_t> Events(int n) {
    std::vector<Zandor::TrackingEvent> events;
    for (int i = 0; i < n; ++i)
        events.push_back({"event_" + std::to_string(i), "v", i, "session", "cfg", "1.0-1", {}});
    return Zandor::RecordFiles::EncodeTrackingEvents(events);
}

TEST_F(AtomicFileTest, ReplacesTheWholeContent) {
    const fs::path file = dir_ / "tracking.bin";
    const auto longer = Events(7);
    const auto shorter = Events(1);
    AtomicFile::Write(file, longer);
    AtomicFile::Write(file, shorter);
    EXPECT_EQ(AtomicFile::Read(file, 1 << 20), shorter);
    EXPECT_FALSE(fs::exists(dir_ / "tracking.bin.tmp"));
    AtomicFile::Write(file, std::vector<std::uint8_t>{});
    EXPECT_TRUE(AtomicFile::Read(file, 1 << 20).empty());
}

TEST_F(AtomicFileTest, FailuresAreErrors) {
    EXPECT_THROW(AtomicFile::Write(dir_ / "missing" / "save.bin", Events(1)), engine::RecordError);
    EXPECT_THROW(AtomicFile::Read(dir_ / "absent.bin", 1 << 20), engine::RecordError);
    AtomicFile::Write(dir_ / "big.bin", Events(7));
    EXPECT_THROW(AtomicFile::Read(dir_ / "big.bin", 100), engine::RecordError);
    EXPECT_THROW(AtomicFile::Read(dir_, 1 << 20), engine::RecordError);
    // A FIFO with no writer would block the open for ever; devices never end.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.bin").c_str(), 0600), 0);
    for (const fs::path& special : {dir_ / "pipe.bin", fs::path("/dev/zero")}) {
        SCOPED_TRACE(special.string());
        try {
            AtomicFile::Read(special, 1 << 20);
            ADD_FAILURE() << "read a non-regular file";
        } catch (const engine::RecordError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        }
    }
}

// A child rewrites the file in a loop, alternating two contents; it is killed at a random moment.
// Whatever the moment, the file holds one of the two contents entirely and reads as records.
TEST_F(AtomicFileTest, AWriterKilledAtAnyMomentLeavesOldOrNewContent) {
    const fs::path file = dir_ / "tracking.bin";
    const auto a = Events(3);
    const auto b = Events(40);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    int tornFree = 0;
    for (int trial = 0; trial < 200; ++trial) {
        AtomicFile::Write(file, a);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool flip = false;; flip = !flip) {
                try {
                    AtomicFile::Write(file, flip ? a : b);
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, trial " << trial;
        const auto now = AtomicFile::Read(file, 1 << 20);
        ASSERT_TRUE(now == a || now == b)
            << "torn file after trial " << trial << ": " << now.size() << " bytes";
        ASSERT_NO_THROW(Zandor::RecordFiles::DecodeTrackingEvents(now));
        ++tornFree;
    }
    EXPECT_EQ(tornFree, 200);
    // A temporary left by a killed writer does not get in the way of the next write.
    AtomicFile::Write(file, b);
    EXPECT_EQ(AtomicFile::Read(file, 1 << 20), b);
    EXPECT_FALSE(fs::exists(dir_ / "tracking.bin.tmp"));
}

}  // namespace
