/*
 * Captures what Logger writes and compares it with the exact line expected. The user id comes from
 * a replaceable source that Logger keeps between calls, so the fixture removes it after each test.
 * Important and Error share one line format and differ in whether the capture counts an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/core/Logger.h"

using Zandor::Logger;

namespace {

class LoggerTest : public testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        Logger::SetUserIdSource(nullptr);
        engine::Log::SetEcho(true);
    }
};

struct LineCase {
    const char* name;
    // Tells a missing source apart from one that answers with an empty id; both must leave out the
    // brackets.
    bool hasSource;
    const char* uid;
    const char* tag;
    const char* message;
    const char* expected;
};

TEST_F(LoggerTest, LineIsTagThenBracketedUserIdThenMessage) {
    const LineCase cases[] = {
        {"no identity service yet", false, "", "[Zandor]", "Config loaded", "[Zandor]Config loaded"},
        {"user id not known yet", true, "", "[Zandor]", "Config loaded", "[Zandor]Config loaded"},
        {"user id known", true, "u-42", "[Zandor]", "Config loaded", "[Zandor][u-42]Config loaded"},
        {"caller's own tag", true, "u-42", "[CrossPromo]", "fetch failed", "[CrossPromo][u-42]fetch failed"},
        {"empty message", true, "7", "[SoundSystem]", "", "[SoundSystem][7]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hasSource) {
            // The lambda takes its own copy of the id, because Logger holds the source after this
            // block has ended.
            const std::string uid = c.uid;
            Logger::SetUserIdSource([uid] { return uid; });
        } else {
            Logger::SetUserIdSource(nullptr);
        }
        engine::LogCapture important;
        Logger::Important(c.message, c.tag);
        EXPECT_EQ(important.Text(), std::string(c.expected) + "\n");
        EXPECT_EQ(important.Errors(), 0);

        // A second capture keeps the error line and its count apart from the important line
        // checked above.
        engine::LogCapture error;
        Logger::Error(c.message, c.tag);
        EXPECT_EQ(error.Text(), std::string(c.expected) + "\n");
        EXPECT_EQ(error.Errors(), 1);
    }
}

TEST_F(LoggerTest, InfoAndWarningWriteNothing) {
    engine::LogCapture log;
    Logger::Info("Don't have GameApplication on Scene", Logger::TAG);
    Logger::Warning("careful");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(LoggerTest, MessagesOtherThanTextAreWrittenThroughTheirTextForm) {
    engine::LogCapture log;
    // No tag is passed, so the default [Zandor] is expected in front of the number.
    Logger::Important(42);
    Logger::Error(std::string("boom"), "[Exception Catched]");
    EXPECT_EQ(log.Text(), "[Zandor]42\n[Exception Catched]boom\n");
}

}  // namespace
