// The records tool as the build and developers use it: decode and encode round trip, exit codes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/records/TestFiles.h"

namespace {

namespace fs = std::filesystem;

int RunTool(const std::string& args) {
    const int status =
        std::system((std::string(BOLTFALL_RECORDS_TOOL) + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        ASSERT_EQ(RunTool("decode " + In(name) + " > " + Out("out.json")), 0);
        ASSERT_EQ(RunTool(std::string("encode ") + kind + " " + Out("out.json") + " " + Out("out.bin")), 0);
        EXPECT_EQ(records_test::ReadBytes(Out("out.bin")), records_test::Vector(name));
    }
}

TEST_F(RecordsTool, ExitCodes) {
    EXPECT_EQ(RunTool(""), 2);
    EXPECT_EQ(RunTool("decode"), 2);
    EXPECT_EQ(RunTool("encode scores " + In("tracking_1.bin") + " " + Out("x")), 2);
    EXPECT_EQ(RunTool("decode " + Out("absent.bin")), 1);
    EXPECT_EQ(RunTool("decode " + In("EXPECTED.txt")), 1);
    EXPECT_EQ(RunTool("encode config " + In("EXPECTED.txt") + " " + Out("x.bin")), 1);
    EXPECT_FALSE(fs::exists(Out("x.bin")));
    ASSERT_EQ(::mkfifo(Out("pipe.bin").c_str(), 0600), 0);
    EXPECT_EQ(RunTool("decode " + Out("pipe.bin")), 1) << "refused, not waited on";
    EXPECT_EQ(RunTool("encode config " + Out("pipe.bin") + " " + Out("x.bin")), 1);
}

}  // namespace
