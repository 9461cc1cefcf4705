/*
 * Checks how DeviceInfo arrives at the identifier that names a player, keeps it across runs and
 * lets the server replace it. Init derives the identifier from an advertising id, makes a random
 * one, or picks up the one stored under the ZDUID key. That stored value outlives a run, so a test
 * that wants a new identifier clears the key before Init. The server's part runs as a routine on
 * the host, with the world stepped until the request has ended.
 */
#include <set>

#include "engine/core/Log.h"
#include "src/core/OfflineData.h"
#include "src/services/ServiceRecords.h"
#include "tests/services/ServicesFixture.h"

using Zandor::DeviceInfo;

namespace services_test {
namespace {

class DeviceInfoTest : public ServicesFixture {};

TEST_F(DeviceInfoTest, NameBasedIdentifierIsStableAndVersionThree) {
    // The MD5 digest of "abc" is 900150983cd24fb0d6963f7d28e17f72. The expected text is that
    // digest with two digits replaced: the 4 opening the third group becomes the version 3, and d6
    // becomes 96 to set the variant bits.
    EXPECT_EQ(DeviceInfo::GenerateUID("abc"), "90015098-3cd2-3fb0-9696-3f7d28e17f72");
    for (const char* id : {"abc", "38400000-8cf0-11bd-b23e-10b96e40000d", ""}) {
        SCOPED_TRACE(id);
        const std::string uid = DeviceInfo::GenerateUID(id);
        ASSERT_EQ(uid.size(), 36u);
        EXPECT_EQ(uid, DeviceInfo::GenerateUID(id));
        // In the 8-4-4-4-12 layout index 14 (8+1+4+1) is the version digit and index 19 the
        // variant digit, whose top bits 10 allow 8, 9, a or b.
        EXPECT_EQ(uid[14], '3');
        EXPECT_NE(std::string("89ab").find(uid[19]), std::string::npos);
    }
    std::set<std::string> guids;
    for (int i = 0; i < 100; ++i)
        guids.insert(DeviceInfo::NewGuid());
    EXPECT_EQ(guids.size(), 100u);
}

TEST_F(DeviceInfoTest, FirstLaunchWithoutAdvertisingIdMakesAndKeepsARandomIdentifier) {
    int calls = 0;
    // The count is read without stepping a frame, so Init has to run its callback before it
    // returns.
    DeviceInfo::Instance().Init([&] { ++calls; });
    DeviceInfo::Instance().Init([&] { ++calls; });
    EXPECT_EQ(calls, 1);  // a second Init neither runs nor calls back

    DeviceInfo& device = DeviceInfo::Instance();
    const std::string first = device.ZDUID();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(device.LimitedAdTrackingInteger(), 1);
    EXPECT_TRUE(device.ShouldTrackFirstOpen());
    EXPECT_TRUE(device.ShouldReAuthen());
    EXPECT_EQ(device.Platform(), "Android");
    EXPECT_FALSE(device.DeviceModel().empty());
    EXPECT_FALSE(device.OsVersion().empty());
    const auto info = MakeGameInfo("");
    const Zandor::AuthenInfo body = device.MakeAuthenInfo(*info);
    EXPECT_EQ(body.advertisingId, "");
    EXPECT_EQ(body.zdUid, first);
    EXPECT_EQ(body.bundleId, "com.boltfall.test");
    // The log names the player from now on.
    EXPECT_EQ(Zandor::Logger::FormatLine("[T]", "m"), "[T][" + first + "]m");

    // Killed without a pause: the identifier was written at once, so the next run is the same
    // player, announced again, without a second first open.
    world.reset();
    // World, preferences and services all go before the new world is built, so an identifier equal
    // to `first` can only come from storage: a newly made random one would differ.
    engine::Preferences::CloseDefault();
    ResetServices();
    MakeWorld();
    DeviceInfo::Instance().Init(nullptr);
    EXPECT_EQ(DeviceInfo::Instance().ZDUID(), first);
    EXPECT_FALSE(DeviceInfo::Instance().ShouldTrackFirstOpen());
    EXPECT_TRUE(DeviceInfo::Instance().ShouldReAuthen());
}

TEST_F(DeviceInfoTest, DeviceFactsFromTheNativeSide) {
    struct Case {
        const char* name;
        std::function<std::string()> country;
        std::function<std::string()> advertising;
        std::string expectCountry;
        std::string expectId;  // "" = random
        bool expectLogged;
    };
    const Case cases[] = {
        {"advertising id", [] { return "de"; }, [] { return "abc"; }, "DE", DeviceInfo::GenerateUID("abc"),
         false},
        {"native errors", []() -> std::string { throw std::runtime_error("no telephony"); },
         []() -> std::string { throw std::runtime_error("no play services"); }, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Init keeps a stored identifier, so without this the second case would find the one left
        // by the first.
        Zandor::OfflineData::ClearKey("ZDUID");
        Zandor::NativeServices::SetHooks({.countryCode = c.country, .advertisingIdentifier = c.advertising});
        engine::LogCapture log;
        DeviceInfo::Instance().Init(nullptr);
        EXPECT_EQ(DeviceInfo::Instance().Country(), c.expectCountry);
        if (!c.expectId.empty()) {
            EXPECT_EQ(DeviceInfo::Instance().ZDUID(), c.expectId);
        }
        // The flag follows the advertising id: 0 when one was found, 1 when the identifier had to
        // be random.
        EXPECT_EQ(DeviceInfo::Instance().LimitedAdTrackingInteger(), c.expectId.empty() ? 1 : 0);
        EXPECT_EQ(log.Contains("[DeviceInfo]no telephony"), c.expectLogged);
        EXPECT_EQ(log.Contains("[DeviceInfo-country]"), c.expectLogged);  // the lazy retry
    }
}

TEST_F(DeviceInfoTest, AuthenticationIsOneRequestAndOnlyAForcedAnswerReplacesTheIdentifier) {
    RequestLog seen;
    std::string answer = R"({"zduid":"server-id"})";
    TestHttpServer server([&](const TestHttpServer::Request& r) {
        seen.Add(r);
        return TestHttpServer::Response{.body = answer};
    });
    const auto info = MakeGameInfo(server.Url("/"));
    DeviceInfo& device = DeviceInfo::Instance();
    device.Init(nullptr);
    const std::string mine = device.ZDUID();

    host->StartRoutine(device.RequestingZDUID(info, false));
    // Started while the first request is under way, this routine must end without sending; the
    // count of 1 below shows it.
    host->StartRoutine(device.RequestingZDUID(info, false));
    ASSERT_TRUE(StepUntil([&] { return !device.IsRequestingZDUID(); }));
    ASSERT_EQ(seen.Count("/player/auth/v2"), 1u);
    const auto request = seen.All().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("zandor-token"), "test-token");
    EXPECT_EQ(request.Header("content-type"), "application/json");
    EXPECT_EQ(Body(request)["zdUid"], mine);
    EXPECT_EQ(Body(request).begin().key(), "advertisingId");
    EXPECT_EQ(device.ZDUID(), mine);

    struct Case {
        const char* answer;
        const char* expected;
    };
    // The rows build on each other. The second expects the text between the first two colons
    // without its quotes, and the third, having no zduid, must leave that value in place.
    for (const Case& c :
         {Case{R"({"zduid":"server-id"})", "server-id"}, Case{R"({"zduid":"x","other":1})", "x,other"},
          Case{R"({"name":"x"})", "x,other"}}) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        host->StartRoutine(device.RequestingZDUID(info, true));
        ASSERT_TRUE(StepUntil([&] { return !device.IsRequestingZDUID(); }));
        EXPECT_EQ(device.ZDUID(), c.expected);
    }
    EXPECT_EQ(Zandor::OfflineData::GetString("ZDUID"), "x,other");
}

}  // namespace
}  // namespace services_test
