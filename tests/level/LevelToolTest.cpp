/*
 * Tests the level tool from its parts up to its command line: counting and parsing orders of
 * actions, reading files of winning and losing orders, playing a level, and solving it. The
 * session tests load scenes from the assets folder, find actions by name, and perform them by
 * index. States are hashed only after the level has settled, so that two runs can be compared. The
 * command line tests start the built program and see nothing of it but its exit status.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tools/level/LevelOrders.h"
#include "tools/level/LevelSession.h"
#include "tools/level/LevelSolver.h"

namespace {

using namespace leveltool;

// Each number in `uses` says how often one action can be done. An action with 0 uses adds nothing,
// so {1, 0, 1} gives the same 5 orders as {1, 1}.
TEST(LevelOrdersTest, CountsEveryOrderOfEverySubset) {
    struct Case {
        std::vector<int> uses;
        std::uint64_t orders;
    };
    // Nothing; one action: nothing or it; two: 1 + 2 + 2; an elevator pulled twice: 1 + 1 + 1;
    // three distinct: 1 + 3 + 6 + 6.
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{1, 1}, 5}, {{2}, 3}, {{1, 1, 1}, 16}, {{1, 0, 1}, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CountOrders(c.uses), c.orders) << c.uses.size();
}

TEST(LevelOrdersTest, ParsesNamesAndTimes) {
    std::vector<NamedStep> steps;
    std::string error;
    ASSERT_TRUE(ParseSteps("Gate,Lava Pin@1.5,Bar", steps, &error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].name, "Lava Pin");
    EXPECT_DOUBLE_EQ(steps[1].at, 1.5);
    // A step without @ gets a negative time. That cannot be mistaken for a given one, since "A@-1"
    // is refused below.
    EXPECT_LT(steps[0].at, 0);
    steps.clear();
    EXPECT_TRUE(ParseSteps("", steps, &error));
    EXPECT_TRUE(steps.empty());
    // Refused are empty names (between commas, before @, after the last comma) and times that are
    // missing, not a number, negative or, like 700, too large.
    for (const char* bad : {"A,,B", "A@", "A@x", "A@-1", "A@700", "@2", "A,"}) {
        steps.clear();
        EXPECT_FALSE(ParseSteps(bad, steps, &error)) << bad;
    }
}

TEST(LevelOrdersTest, RefusesMalformedOrderFiles) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "levels_orders_test.json";
    const char* bad[] = {"",
                         "[]",
                         "{\"win\": [\"A\"]}",
                         "{\"win\": [\"A\"], \"lose\": []}",
                         "{\"win\": \"A\", \"lose\": [[]]}",
                         "{\"win\": [\"A\"], \"lose\": [[1]]}",
                         "{\"win\": [\"\"], \"lose\": [[]]}"};
    for (const char* text : bad) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Read opens the file.
        std::ofstream(file) << text;
        LevelOrders o;
        std::string error;
        EXPECT_FALSE(LevelOrders::Read(file.string(), o, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // An empty order inside "lose" is valid and means that doing nothing loses, while an empty
    // "lose" list is refused above.
    std::ofstream(file) << "{\"win\": [\"A\", \"B\"], \"lose\": [[\"B\"], []]}";
    LevelOrders o;
    std::string error;
    ASSERT_TRUE(LevelOrders::Read(file.string(), o, &error)) << error;
    EXPECT_EQ(o.win, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(o.lose.size(), 2u);
    std::filesystem::remove(file);
}

class LevelSessionTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    // ASSERT_TRUE needs a void function and returns from Open alone: after a failed load the
    // calling test is marked failed but goes on.
    void Open(LevelSession& s, const char* level) {
        std::string error;
        ASSERT_TRUE(s.Load(BOLTFALL_ASSETS_DIR, level, &error)) << error;
    }
};

// A bare name is found in the build list.
TEST_F(LevelSessionTest, FindsALevelByItsName) {
    LevelSession s;
    Open(s, "Boltfall_1");
    EXPECT_EQ(s.scenePath(), "Scenes/Levels/Boltfall_1");
}

// One gate between the hero and the girl.
TEST_F(LevelSessionTest, PlaysThroughThePointerPath) {
    LevelSession s;
    Open(s, "Scenes/Tests/Levels/OnePull");
    ASSERT_EQ(s.actions().size(), 1u);
    EXPECT_EQ(s.actions()[0].name, "Gate");
    EXPECT_EQ(s.Find("Nope"), -1);
    EXPECT_TRUE(s.CanDo(0));
    EXPECT_EQ(Play(s, {{0, -1}}, 12), Outcome::WIN);
    // Out is out: the gate cannot be pulled a second time.
    EXPECT_FALSE(s.CanDo(0));

    // A new session, because the gate of the first one is already out.
    LevelSession idle;
    Open(idle, "Scenes/Tests/Levels/OnePull");
    EXPECT_EQ(Play(idle, {}, 4), Outcome::UNDECIDED);
}

TEST_F(LevelSessionTest, SettledStatesAgreeAcrossRunsAndDifferAfterAnAction) {
    LevelSession a, b;
    Open(a, "Scenes/Tests/Levels/Locked");
    Open(b, "Scenes/Tests/Levels/Locked");
    // Both sessions come to rest first, so the hashes compare settled states. Equal times show
    // that settling took equally long in both.
    a.Settle();
    b.Settle();
    EXPECT_EQ(a.StateHash(), b.StateHash());
    EXPECT_DOUBLE_EQ(a.time(), b.time());
    // The gate is locked by the bar: pulling it changes nothing worth a new state.
    const int gate = a.Find("Gate"), bar = a.Find("Bar");
    ASSERT_GE(gate, 0);
    ASSERT_GE(bar, 0);
    EXPECT_FALSE(a.CanDo(gate));
    // Only `a` moves on; `b` stays as it was and serves as the reference for the changed hash.
    a.Perform(bar);
    a.Settle();
    EXPECT_NE(a.StateHash(), b.StateHash());
    EXPECT_TRUE(a.CanDo(gate));
}

TEST_F(LevelSessionTest, SolveCountsEveryOrderAndFindsTheShortestWin) {
    LevelSession s;
    Open(s, "Scenes/Tests/Levels/Locked");
    LevelSolver::Options o;
    o.jobs = 2;
    const SolveResult r = LevelSolver::Solve(s, o);
    // Nothing, Gate, Bar, Gate-Bar, Bar-Gate: only Bar-Gate wins.
    EXPECT_EQ(r.total(), 5u);
    EXPECT_EQ(r.win, 1u);
    // `shortest` holds indices into actions(), in the order they are done.
    ASSERT_EQ(r.shortest.size(), 2u);
    EXPECT_EQ(s.actions()[static_cast<std::size_t>(r.shortest[0])].name, "Bar");
    // With 5 orders in all, log2(5) is about 2.32, so the expected difficulty is about 4.32.
    EXPECT_NEAR(r.Difficulty(), std::log2(5.0) + 2, 1e-9);
}

// Returns the exit status, or -1 if the tool did not exit normally, so a crash matches none of the
// expected codes.
int Tool(const std::string& args) {
    const std::string cmd = std::string(BOLTFALL_LEVEL_TOOL) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelToolCliTest, HelpOnEveryCommandAndStatusTwoOnBadUse) {
    for (const char* c : {"--help", "run --help", "render --help", "solve --help", "check --help",
                          "watch --help", "actions --help"})
        EXPECT_EQ(Tool(c), 0) << c;
    for (const char* c :
         {"", "fly", "run Boltfall_1", "run --do Gate", "render Boltfall_1", "solve",
          "solve Boltfall_1 --jobs 0", "run Boltfall_1 --do Gate --limit -1", "run Boltfall_1 --do",
          "check --bogus", "render Boltfall_1 --out x.png --size 10x10", "run Boltfall_1 --do Nope"})
        EXPECT_EQ(Tool(c), 2) << c;
    // Correct use with a level that cannot be loaded gives 1, which keeps it apart from bad use,
    // 2.
    EXPECT_EQ(Tool("run Scenes/Levels/NoSuchLevel --do Gate"), 1);
}

}  // namespace
