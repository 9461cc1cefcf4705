// Hostile data files reach the game through each way it reads them: a level loaded while the game
// runs, a template instantiated by path, a shared data asset. Each gives one clear error naming
// the file, fast, and leaves the running game as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/Probe.h"
#include "tests/storage/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One int and one float field, so that numbers too large for either type can be tried through a
// real asset load.
struct CountAsset : DataAsset {
    int count = 0;
    float weight = 0;
    template <class V>
    void Reflect(V& v) {
        // The key given here is the one looked up in the JSON, and it also appears in the expected
        // errors, as in "count: number out of range".
        v("count", count);
        v("weight", weight);
    }
};
ENGINE_REGISTER_ASSET(CountAsset, "CountAsset");

enum class Way { LevelLoad, Instantiate, DataAsset };

struct BadFile {
    const char* name;
    Way way;
    const char* path;      // relative to the assets folder, without ".json"
    std::string contents;  // empty: the test makes a FIFO or a folder there instead
    const char* fragment;  // expected in the one error
};

// gtest finds this overload through the argument's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class BadInputTest : public ::testing::TestWithParam<BadFile> {
  protected:
    // Takes a path without extension and makes its folders first, because an output stream does
    // not create them.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((assets.path() / rel).parent_path());
        std::ofstream(assets.path() / (rel + ".json")) << text;
    }
    TempDir assets;
};

TEST_P(BadInputTest, GivesOneClearErrorAndTheGameRunsOn) {
    const BadFile& c = GetParam();
    const fs::path file = assets.path() / (std::string(c.path) + ".json");
    fs::create_directories(file.parent_path());
    // The words FIFO, FOLDER and HUGE choose a special file; other contents are written as they
    // stand. Opening a FIFO for reading blocks until a writer appears, so the loader has to look
    // at the file type before it opens the file.
    if (c.contents == "FIFO")
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else if (c.contents == "FOLDER")
        fs::create_directory(file);
    else if (c.contents == "HUGE") {
        // One real byte, then a size one byte over the limit, the smallest size that must be
        // refused.
        std::ofstream(file).put(' ');
        fs::resize_file(file, kMaxJsonTextBytes + 1);  // sparse: costs no disc
    } else
        std::ofstream(file) << c.contents;
    // A good project and scene are set up first, so that there is a running game for the bad file
    // to disturb.
    std::ofstream(assets.path() / "ProjectSettings.json") << R"({"scenes": ["Scenes/Start"]})";
    Write("Scenes/Start", R"({"objects": [{"name": "Running"}]})");

    World::Options options;
    options.assetsDir = assets.path().string();
    World world(options);
    ASSERT_NE(world.scenes().LoadScene("Scenes/Start"), nullptr);
    world.Step();

    // Capturing starts after the good scene has loaded, so the count below belongs to the bad file
    // alone.
    LogCapture log;
    Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();
    switch (c.way) {
        case Way::LevelLoad: {
            auto op = world.scenes().LoadSceneAsync(c.path);
            world.Step(3);
            // A failed load must still count as done, or code waiting for it would wait for ever.
            EXPECT_TRUE(op->IsDone());
            EXPECT_TRUE(op->failed());
            break;
        }
        case Way::Instantiate:
            EXPECT_EQ(world.Instantiate(c.path), nullptr);
            break;
        case Way::DataAsset:
            EXPECT_EQ(world.assets().LoadAsset(c.path), nullptr);
            break;
    }
    Log::SetEcho(true);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Exactly one: a second message from a caller further up would fail the test as well as
    // silence would.
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(file.filename().string())) << log.Text();
    EXPECT_TRUE(log.Contains(c.fragment)) << log.Text();
    EXPECT_NE(world.FindObject("Running"), nullptr) << "the running scene stays";
    // One more frame shows that the world can still run after the failure.
    world.Step();
}

// The two kinds of number fault arise at different stages. 1e309 is beyond a double (about
// 1.8e308), so the parser refuses the whole text as bad JSON; 1e10 parses well and fails when it
// is converted to an int field, so that error can name the field. 18446744073709551615 is 2^64 -
// 1, which a plain cast to int would turn into -1. The name of each case becomes part of the test
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputTest,
    ::testing::Values(
        BadFile{"LevelNumberBeyondADouble", Way::LevelLoad, "Scenes/Level",
                R"({"objects": [{"name": "A", "position": [1e309, 0]}]})", "bad JSON"},
        BadFile{"LevelLayerBeyondAnInt", Way::LevelLoad, "Scenes/Level",
                R"({"objects": [{"name": "A", "layer": 1e10}]})", "layer: number out of range"},
        BadFile{"LevelIsAFifo", Way::LevelLoad, "Scenes/Level", "FIFO", "not a regular file"},
        BadFile{"LevelTooLarge", Way::LevelLoad, "Scenes/Level", "HUGE", "larger than"},
        BadFile{"TemplateNegativeBeyondADouble", Way::Instantiate, "Templates/Pin",
                R"({"name": "Pin", "scale": -1e309})", "bad JSON"},
        BadFile{"TemplateIsAFolder", Way::Instantiate, "Templates/Pin", "FOLDER", "not a regular file"},
        BadFile{"AssetCountBeyondAnInt", Way::DataAsset, "Data/Counts",
                R"({"type": "CountAsset", "count": 1e20})", "count: number out of range"},
        BadFile{"AssetLargestUnsigned", Way::DataAsset, "Data/Counts",
                R"({"type": "CountAsset", "count": 18446744073709551615})", "count: number out of range"},
        BadFile{"AssetDoubleBeyondAFloat", Way::DataAsset, "Data/Counts",
                R"({"type": "CountAsset", "weight": 1e300})", "weight: number out of range"},
        BadFile{"AssetIsAFifo", Way::DataAsset, "Data/Counts", "FIFO", "not a regular file"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Every conversion the readers share, at the edges of each type.
TEST(JsonNumberTest, IntegersAndFloatsAtTheirLimits) {
    using nlohmann::json;
    struct Case {
        const char* text;
        NumberFault asInt, asUnsigned, asInt64, asFloat;
    };
    const auto N = NumberFault::None, R = NumberFault::OutOfRange, I = NumberFault::NotAnInteger,
               X = NumberFault::NotANumber;
    // Numbers are judged by value and not by spelling: 10.0 is an integer, and 1e20 is whole, so
    // it is out of range and not "not an integer". 2147483648 is one past the largest int but fits
    // an unsigned, while -2147483648 is the smallest int and is refused as unsigned. The 2^63 row
    // matters because the largest int64 rounds up to 2^63 as a double, so a plain "not greater
    // than" test would let it through.
    const Case cases[] = {
        {"2147483647", N, N, N, N},
        {"2147483648", R, N, N, N},
        {"-2147483648", N, R, N, N},
        {"4294967296", R, R, N, N},
        {"9223372036854775807", R, R, N, N},
        {"18446744073709551615", R, R, R, N},
        {"10.0", N, N, N, N},
        {"-0.5", I, I, I, N},
        {"1e20", R, R, R, N},
        {"9.2233720368547758e18", R, R, R, N},  // 2^63: one past the largest int64
        {"3.4028235e38", R, R, R, N},           // rounds to the largest float
        {"3.5e38", R, R, R, R},
        {"\"7\"", I, I, I, X},
        {"null", I, I, I, X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing text gives each value the kind it would have in a file (signed, unsigned or
        // floating), so each conversion path is taken.
        const json j = json::parse(c.text);
        int i = 0;
        unsigned u = 0;
        std::int64_t l = 0;
        float f = 0;
        EXPECT_EQ(JsonToInteger(j, i), c.asInt);
        EXPECT_EQ(JsonToInteger(j, u), c.asUnsigned);
        EXPECT_EQ(JsonToInteger(j, l), c.asInt64);
        EXPECT_EQ(JsonToFloat(j, f), c.asFloat);
    }
}

}  // namespace
