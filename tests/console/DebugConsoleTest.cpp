/*
 * Checks the debug console as a command interpreter and as a listener of the engine log. The
 * fixture puts one console in a world without files and registers a "goto" command whose handler
 * stores its arguments in calls, so a test can see both whether the handler ran and what it
 * received. Command lines go through Execute(), while Print() and the engine's log add entries
 * directly; the results are read back from Entries().
 */
#include "engine/console/DebugConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::DebugConsole;
using Type = DebugConsole::EntryType;

struct Console : ::testing::Test {
    engine::World world{engine::test::NoFiles()};
    DebugConsole* console = nullptr;
    std::vector<std::vector<std::string>> calls;

    void SetUp() override {
        // Echo is a setting of the log as a whole, not of this world, so TearDown() turns it on
        // again for the tests that follow.
        engine::Log::SetEcho(false);
        console = world.CreateObject("Terminal")->AddComponent<DebugConsole>();
        console->RegisterCommand(
            "goto", [this](const std::vector<std::string>& a) { calls.push_back(a); }, 1, 2, "Go to level");
    }
    void TearDown() override { engine::Log::SetEcho(true); }
    // Needs at least one entry, since it reads the last one.
    Type LastType() const { return console->Entries().back().type; }
};

TEST_F(Console, ArgumentCountsAreCheckedBeforeTheHandlerRuns) {
    struct Case {
        const char* line;
        bool runs;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"goto Boltfall_3", true, {"Boltfall_3"}},
        {"GOTO  Boltfall_3   7", true, {"Boltfall_3", "7"}},  // names ignore case; blanks collapse
        {"goto \"two words\" 2", true, {"two words", "2"}},
        {"goto", false, {}},
        {"goto a b c", false, {}},
        {"nosuch 1", false, {}},
    };
    for (const Case& c : cases) {
        // Emptied for each line, so a refused command cannot pass or fail on the arguments of an
        // earlier one.
        calls.clear();
        EXPECT_EQ(console->Execute(c.line), c.runs) << c.line;
        if (c.runs) {
            ASSERT_EQ(calls.size(), 1u) << c.line;
            EXPECT_EQ(calls[0], c.args) << c.line;
        } else {
            EXPECT_TRUE(calls.empty()) << c.line;
        }
    }
    // A blank line is refused silently, unlike a wrong argument count, which is refused with an
    // error entry.
    const std::size_t entries = console->Entries().size();
    EXPECT_FALSE(console->Execute("   "));
    EXPECT_EQ(console->Entries().size(), entries) << "a blank line adds nothing";
    console->Execute("goto");
    EXPECT_EQ(LastType(), Type::Error);
    EXPECT_NE(console->Entries().back().message.find("1 to 2 arguments"), std::string::npos);
}

TEST_F(Console, HelpListsEveryCommandAndBadRegistrationsAreRefused) {
    // The three refusals are a name already taken, a name with a blank, which could not be typed
    // as one word, and a minimum above the maximum.
    EXPECT_FALSE(console->RegisterCommand(
        "goto", [](auto&) {}, 0, 0, "again"));
    EXPECT_FALSE(console->RegisterCommand(
        "two words", [](auto&) {}, 0, 0, ""));
    EXPECT_FALSE(console->RegisterCommand(
        "bad", [](auto&) {}, 2, 1, ""));
    ASSERT_TRUE(console->Execute("help"));
    std::string out;
    for (const auto& e : console->Entries())
        if (e.type == Type::Output) out += e.message + "\n";
    EXPECT_NE(out.find("help (0 arguments): List the commands"), std::string::npos) << out;
    EXPECT_NE(out.find("goto (1 to 2 arguments): Go to level"), std::string::npos) << out;
}

TEST_F(Console, LogKeepsTheNewestEntriesAndTellsListeners) {
    int changes = 0;
    const int id = console->AddChangeListener([&] { ++changes; });
    engine::Log::Warning("a warning from the engine");
    EXPECT_EQ(LastType(), Type::Warning);
    EXPECT_EQ(changes, 1);
    // Ten more than the log can hold, so the oldest entries, the warning among them, must drop
    // out. Counting starts at 0, which makes the last line MAX_ENTRIES + 9.
    for (std::size_t i = 0; i < DebugConsole::MAX_ENTRIES + 10; ++i)
        console->Print("line " + std::to_string(i));
    EXPECT_EQ(console->Entries().size(), DebugConsole::MAX_ENTRIES);
    EXPECT_EQ(console->Entries().back().message, "line " + std::to_string(DebugConsole::MAX_ENTRIES + 9));
    console->RemoveChangeListener(id);
    console->Print("unheard");
    // One change for the warning and MAX_ENTRIES + 10 for the printed lines. Dropping old entries
    // adds no call of its own, and "unheard" came after the listener had left.
    EXPECT_EQ(changes, static_cast<int>(DebugConsole::MAX_ENTRIES) + 11);
    // Every type has its own colour.
    const std::string colours[] = {DebugConsole::ColourOf(Type::Log), DebugConsole::ColourOf(Type::Warning),
                                   DebugConsole::ColourOf(Type::Error), DebugConsole::ColourOf(Type::Command),
                                   DebugConsole::ColourOf(Type::Output)};
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = i + 1; j < 5; ++j)
            EXPECT_NE(colours[i], colours[j]);
}

TEST_F(Console, GoneConsoleHandsTheLogBack) {
    // The capture starts after the first console and before the second, so it sits between the
    // two. A message must get past the newest listener to reach it.
    engine::LogCapture capture;
    auto* second = world.CreateObject("Second")->AddComponent<DebugConsole>();
    engine::Log::Error("while both listen");
    EXPECT_EQ(second->Entries().back().message, "while both listen");
    EXPECT_TRUE(capture.Contains("while both listen")) << "the console passes lines on";
    // Destroyed at once rather than at the end of a frame, so the next error already finds the
    // second console gone; its pointer must not be used from here on.
    world.DestroyImmediate(&second->gameObject());
    engine::Log::Error("after the second console");
    EXPECT_TRUE(capture.Contains("after the second console"));
    EXPECT_EQ(console->Entries().back().message, "after the second console");
}

}  // namespace
