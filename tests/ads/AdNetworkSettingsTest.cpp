/*
 * Checks how the network's settings are read from JSON text and from single command-line options,
 * and that bad input is refused with an error. Both routes write to the same settings object, so a
 * later call overrides an earlier one.
 */
#include <gtest/gtest.h>

#include "sdk/ads/AdNetworkSettings.h"

namespace {

TEST(AdNetworkSettingsTest, JsonAndOptionsSetEveryFormat) {
    sdk::AdNetworkSettings s;
    std::string error;
    ASSERT_TRUE(s.ApplyJson(
        R"({"banner":{"fill":0.5,"latency":2,"failFirst":3},"rewardDelay":-1,"autoClose":false})", &error))
        << error;
    EXPECT_EQ(s.banner.fill, 0.5);
    EXPECT_EQ(s.banner.latency, 2.f);
    EXPECT_EQ(s.banner.failFirst, 3);
    // Keys absent from the JSON keep their values, here the default fill of 1.
    EXPECT_EQ(s.interstitial.fill, 1.0);
    EXPECT_EQ(s.rewardDelay, -1.f);
    EXPECT_FALSE(s.autoClose);
    // An option without a format in its name reaches all formats, the audio one included.
    ASSERT_TRUE(s.ApplyOption("--ad-fill", "0.25", &error)) << error;
    EXPECT_EQ(s.rewarded.fill, 0.25);
    EXPECT_EQ(s.audio.fill, 0.25);
    ASSERT_TRUE(s.ApplyOption("--ad-ready", "0", &error)) << error;
    EXPECT_FALSE(s.interstitial.ready);
}

// A bad value names its key and leaves every setting as it was.
TEST(AdNetworkSettingsTest, BadValuesAreRefusedWholeWithTheirKey) {
    // Covers values out of range, of the wrong type or not whole, then a top level that is no
    // object and text that breaks off. Each error must contain the text beside it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"banner":{"fill":1.5}})", "banner.fill"},
        {R"({"banner":{"latency":-1}})", "banner.latency"},
        {R"({"closeDelay":1e9})", "closeDelay"},
        {R"({"rewarded":{"failFirst":2.5}})", "rewarded.failFirst"},
        {R"({"autoClose":1})", "autoClose"},
        {R"({"interstitial":3})", "interstitial"},
        {R"([1])", "expected an object"},
        {R"({"banner":)", "ad settings"},
    };
    for (auto [text, key] : cases) {
        sdk::AdNetworkSettings s;
        // Differs from the default of 1, so a refusal that reset the settings would be caught as
        // well as one that applied a part.
        s.interstitial.fill = 0.75;
        std::string error;
        EXPECT_FALSE(s.ApplyJson(text, &error)) << text;
        EXPECT_NE(error.find(key), std::string::npos) << text << " -> " << error;
        EXPECT_EQ(s.interstitial.fill, 0.75) << text;
        EXPECT_EQ(s.banner.fill, 1.0) << text;
    }
    // Out of range, not a number, negative, neither 0 nor 1, and an unknown name.
    const std::pair<const char*, const char*> options[] = {{"--ad-fill", "2"},
                                                           {"--ad-fill", "half"},
                                                           {"--ad-latency", "-3"},
                                                           {"--ad-ready", "2"},
                                                           {"--ad-bogus", "1"}};
    for (auto [name, value] : options) {
        sdk::AdNetworkSettings s;
        std::string error;
        EXPECT_FALSE(s.ApplyOption(name, value, &error)) << name << " " << value;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
