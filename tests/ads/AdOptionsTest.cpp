/*
 * Follows the ad options from the program's command line to the services that use them.
 * ParseAppArgs() checks them and stores them as name and value pairs in the configuration;
 * ApplyAdSettings() later reads the settings file and then lays those pairs over it. The services
 * are process-wide objects, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/AppPlugin.h"
#include "engine/core/Log.h"
#include "sdk/ads/AudioAdService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/ads/AdsPlugin.h"
#include "tests/storage/TempDir.h"

namespace {

// Runs the program's command-line reader over `args` (the program name is added).
int Parse(std::vector<std::string> args, engine::AppConfig& cfg, std::string* stderrText = nullptr) {
    // Done before the pointers are collected: the insertion moves the strings and would leave
    // earlier pointers dangling. The pointers refer to the buffers in args, which lives until the
    // function returns.
    args.insert(args.begin(), "boltfall");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // Both streams are captured to keep error and usage text out of the test's output; the
    // standard output is fetched below just to end its capture.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int result = engine::ParseAppArgs(static_cast<int>(argv.size()), argv.data(), cfg);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    if (stderrText) *stderrText = err;
    return result;
}

class AdOptionsTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        sdk::HouseAdNetwork::Reset();
        sdk::AudioAdService::Reset();
        sdk::AdguardPlugin::Reset();
    }
    void TearDown() override {
        sdk::AdNetworkDriver::ClearTickers();
        sdk::AudioAdService::Reset();
        sdk::AdguardPlugin::Reset();
        sdk::HouseAdNetwork::Reset();
        engine::Log::SetEcho(true);
    }
};

// --ad-fill sets 0.75 for every format and the later --ad-banner-fill narrows the banner to 0.5,
// so the pairs must keep their order. The settings file supplies what no option names, such as
// closeDelay 6.
TEST_F(AdOptionsTest, GameCommandLineSetsEachFormatAfterTheSettingsFile) {
    TempDir dir;
    const std::string file = dir / "ads.json";
    std::ofstream(file) << R"({"rewarded": {"ready": false, "latency": 4}, "closeDelay": 6})";
    engine::AppConfig cfg;
    ASSERT_EQ(Parse({"--headless", "--ad-fill", "0.75", "--ad-banner-fill", "0.5", "--ad-interstitial-ready",
                     "0", "--ad-rewarded-ready", "1", "--ad-rewarded-fail-first", "3", "--ad-audio-latency",
                     "2", "--ad-adguard-delay", "4"},
                    cfg),
              0);
    EXPECT_TRUE(cfg.headless);
    // Seven pairs from eight options: --headless belongs to the engine and goes to its own field.
    ASSERT_EQ(cfg.moduleOptions.size(), 7u);
    EXPECT_EQ(cfg.moduleOptions[1], (std::pair<std::string, std::string>{"--ad-banner-fill", "0.5"}));

    auto& s = sdk::HouseAdNetwork::Get().settings;
    Zandor::ApplyAdSettings(s, cfg, file.c_str());
    EXPECT_EQ(s.banner.fill, 0.5);
    EXPECT_EQ(s.interstitial.fill, 0.75);
    EXPECT_FALSE(s.interstitial.ready);
    EXPECT_TRUE(s.banner.ready);
    // The file said not ready; the command line, read later, wins. Its latency stays.
    EXPECT_TRUE(s.rewarded.ready);
    EXPECT_EQ(s.rewarded.latency, 4.f);
    EXPECT_EQ(s.rewarded.failFirst, 3);
    EXPECT_EQ(s.interstitial.failFirst, 0);
    EXPECT_EQ(s.closeDelay, 6.f);
    // The audio service and the ad guard take their part when they are made.
    EXPECT_EQ(sdk::AudioAdService::Get().settings.latency, 2.f);
    EXPECT_EQ(sdk::AudioAdService::Get().settings.fill, 0.75);
    EXPECT_EQ(sdk::AdguardPlugin::Get().answerDelay, 4.f);
}

// A bad value stops the program before it starts, naming the option; nothing is applied.
TEST_F(AdOptionsTest, BadValuesAndUnknownAdOptionsAreRefusedWhileReading) {
    // Besides bad values, the list has an option that exists for no single format, a settings file
    // that cannot be opened and an option without its value. All end with result 2.
    const std::vector<std::vector<std::string>> cases = {
        {"--ad-banner-fill", "1.5"},        {"--ad-latency", "-1"},
        {"--ad-rewarded-ready", "yes"},     {"--ad-adguard-delay", "1e9"},
        {"--ad-audio-fail-first", "2.5"},   {"--ad-banner-close-delay", "3"},
        {"--ad-settings", "/no/such/file"}, {"--ad-fill"},
    };
    for (const auto& args : cases) {
        engine::AppConfig cfg;
        std::string err;
        EXPECT_EQ(Parse(args, cfg, &err), 2) << args[0];
        EXPECT_NE(err.find(args[0]), std::string::npos) << err;
        // An option that was refused must not stay behind for ApplyAdSettings() to find.
        EXPECT_TRUE(cfg.moduleOptions.empty()) << args[0];
    }
}

// The usage text joins the ad options to the engine's own, such as --scene.
TEST_F(AdOptionsTest, UsageListsTheAdOptions) {
    const std::string usage = engine::AppUsage("boltfall");
    EXPECT_NE(usage.find("--ad-fill F"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--ad-adguard-delay S"), std::string::npos);
    EXPECT_NE(usage.find("--scene SCENE"), std::string::npos);
}

// Unlike a bad option, a bad file does not stop the program. It is refused whole, so the banner's
// fill stays 1, and the latency of 1.5 from the command line is applied afterwards.
TEST_F(AdOptionsTest, ABadSettingsFileIsLoggedAndTheOptionsStillApply) {
    TempDir dir;
    const std::string file = dir / "ads.json";
    std::ofstream(file) << R"({"banner": {"fill": 7}})";
    engine::AppConfig cfg;
    ASSERT_EQ(Parse({"--ad-latency", "1.5"}, cfg), 0);
    engine::LogCapture log;
    sdk::AdNetworkSettings s;
    Zandor::ApplyAdSettings(s, cfg, file.c_str());
    EXPECT_TRUE(log.Contains("banner.fill")) << log.Text();
    EXPECT_EQ(s.banner.fill, 1.0);
    EXPECT_EQ(s.banner.latency, 1.5f);
}

}  // namespace
