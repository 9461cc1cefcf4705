/*
 * Checks which addresses may reach a browser and what becomes of them. A table goes through
 * BrowserAddress, which gives back the address to open or nothing for a refusal; a second test
 * drives Open with a callback installed and then without one. The opener is state shared by the
 * whole program, so the test removes its callback, which refers to a local vector, before it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"

namespace engine {
namespace {

struct AddressCase {
    const char* given;
    std::optional<std::string> opened;
};

class UrlOpenerAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UrlOpenerAddresses, WebAndStoreAddressesOpenEverythingElseIsRefused) {
    EXPECT_EQ(UrlOpener::BrowserAddress(GetParam().given), GetParam().opened);
}

// A market address becomes its store page with the query copied unchanged, %253D included. Refused
// are other schemes, an empty host, and addresses with a space or line break.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlOpenerAddresses,
    ::testing::Values(
        AddressCase{"https://example.org/chat", "https://example.org/chat"},
        AddressCase{"HTTP://example.org", "HTTP://example.org"},
        AddressCase{"market://details?id=com.maker.game",
                    "https://play.google.com/store/apps/details?id=com.maker.game"},
        AddressCase{
            "market://details?id=com.maker.game&referrer=campaign_id%253D7",
            "https://play.google.com/store/apps/details?id=com.maker.game&referrer=campaign_id%253D7"},
        AddressCase{"file:///etc/passwd", std::nullopt}, AddressCase{"/usr/bin/xterm", std::nullopt},
        AddressCase{"javascript:alert(1)", std::nullopt}, AddressCase{"https://", std::nullopt},
        AddressCase{"https:///etc", std::nullopt}, AddressCase{"https://a.org/x y", std::nullopt},
        AddressCase{"https://a.org/\n--flag", std::nullopt}, AddressCase{"", std::nullopt}));

TEST(UrlOpenerTest, TheInstalledOpenerGetsTheBrowserAddressAndWithoutOneItIsOnlyLogged) {
    Log::SetEcho(false);
    std::vector<std::string> opened;
    UrlOpener::SetOpener([&](const std::string& a) {
        opened.push_back(a);
        return a.find("fail") == std::string::npos;
    });
    EXPECT_TRUE(UrlOpener::Open("market://details?id=x"));
    EXPECT_FALSE(UrlOpener::Open("https://fail.example"));
    EXPECT_FALSE(UrlOpener::Open("file:///tmp"));
    // The file address is missing because it was refused before the callback; the failing one was
    // handed over and its false passed back.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=x",
                                                "https://fail.example"}));

    UrlOpener::SetOpener(nullptr);
    EXPECT_TRUE(UrlOpener::Open("https://example.org/logged"));
    EXPECT_EQ(UrlOpener::LastOpened(), "https://example.org/logged");
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace engine
