#include "src/core/StringEvent.h"
#include "src/services/PushMessagingMgr.h"
#include "tests/services/ServicesFixture.h"

using Zandor::PushMessagingMgr;

namespace services_test {
namespace {

class PushAndAttributionTest : public ServicesFixture {
  protected:
    // The run ends while the server still exists, and the server goes before the base fixture is
    // torn down. Tests that never called StartServer hold a null pointer here, on which reset does
    // nothing.
    void TearDown() override {
        EndRun();
        server.reset();
        ServicesFixture::TearDown();
    }
    void StartServer() {
        // The handler writes to `seen` through `this`; `seen` is declared before `server` and so
        // is destroyed after it.
        server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& r) {
            seen.Add(r);
            return TestHttpServer::Response{};
        });
        info = MakeGameInfo(server->Url("/"));
    }
    RequestLog seen;
    std::unique_ptr<TestHttpServer> server;
    std::shared_ptr<Zandor::GameInfo> info;
};

TEST_F(PushAndAttributionTest, TokenIsRegisteredOnceWhenItAndTheIdentifierAreBothKnown) {
    StartServer();
    Zandor::DeviceInfo::Instance().Init(nullptr);
    auto* push = world->CreateObject("Push")->AddComponent<PushMessagingMgr>();
    // The player reaches the push level before the identifier is known.
    push->OnInitializePushcoreMessenger();
    push->OnInitializePushcoreMessenger();
    ASSERT_TRUE(StepUntil([&] { return !push->Token().empty(); }));
    // Half a second of frames gives a premature registration time to reach the server, so the zero
    // below means something.
    StepSeconds(0.5);
    EXPECT_EQ(seen.Count("/player/push/registration"), 0u);

    push->SetupInfo(info, "player-1");
    push->SetupInfo(MakeGameInfo("http://127.0.0.1:1/"), "someone-else");  // only the first counts
    ASSERT_TRUE(StepUntil([&] { return push->IsRegistered(); }));
    // Keeps stepping after success so that a second registration, from the repeated calls above,
    // would show in the count.
    StepSeconds(1);
    ASSERT_EQ(seen.Count("/player/push/registration"), 1u);
    const auto body = Body(seen.All().front());
    EXPECT_EQ(body["token"], sdk::PushMessaging::InstallationToken());
    EXPECT_EQ(body["platform"], "FCM");
    EXPECT_EQ(body["zdUid"], "player-1");
    EXPECT_EQ(body["bundleId"], "com.boltfall.test");

    // The token is the installation's: the same in the next run.
    const std::string token = push->Token();
    Restart();
    EXPECT_EQ(sdk::PushMessaging::InstallationToken(), token);
}

TEST_F(PushAndAttributionTest, MessagesAreRaisedWithTheirBodyAndMissingDependenciesAreLogged) {
    auto channel = std::make_shared<Zandor::StringEvent>();
    std::vector<std::string> bodies;
    auto* view = world->CreateObject("View")->AddComponent<Zandor::StringEventListener>();
    // The listener is off while its fields are filled, so that enabling it finds the channel
    // already in place.
    view->SetEnabled(false);
    view->Event = channel;
    view->Response.AddListener([&](const std::string& body) { bodies.push_back(body); });
    view->SetEnabled(true);
    auto* push = world->CreateObject("Push")->AddComponent<PushMessagingMgr>();
    push->MessageNotifyEvent = channel;
    push->OnInitializePushcoreMessenger();
    ASSERT_TRUE(StepUntil([&] { return !push->Token().empty(); }));
    // Of the three texts only the last, the message body, is raised on the channel.
    sdk::PushMessaging::InjectMessage({"maker", "New levels", "Ten new levels are waiting"});
    world->Step();
    EXPECT_EQ(bodies, (std::vector<std::string>{"Ten new levels are waiting"}));

    Restart();
    // The status is set before the component exists, so its initialization meets the missing
    // dependency and must log it and leave the token empty.
    sdk::PushMessaging::SetDependencyStatus(sdk::PushMessaging::DependencyStatus::UnavailableMissing);
    engine::LogCapture log;
    auto* unavailable = world->CreateObject("Push")->AddComponent<PushMessagingMgr>();
    unavailable->OnInitializePushcoreMessenger();
    ASSERT_TRUE(StepUntil(
        [&] { return log.Contains("Could not resolve all Pushcore dependencies: UnavailableMissing"); }));
    StepSeconds(0.5);
    EXPECT_TRUE(unavailable->Token().empty());
    EXPECT_TRUE(log.Contains("[PUSHCORE]"));
}

TEST_F(PushAndAttributionTest, AttributionStartedOfflineConnectsAtTheNextResumeOnline) {
    bool online = false;
    // The hook reads `online` by reference, so changing the variable changes what the service
    // sees.
    Zandor::NativeServices::SetHooks({.isInternetConnected = [&] { return online; }});
    auto* attribution = Zandor::ZandorAttribution::Instance();
    attribution->SetGameInfo(MakeGameInfo(""));
    sdk::Attribution* sdk = sdk::Attribution::GetInstance("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    ASSERT_NE(sdk, nullptr);

    attribution->Init();
    online = true;
    // Calling Init again does not connect even though the device is now online; the connection
    // waits for the resume below.
    attribution->Init();
    EXPECT_EQ(sdk->connectCount(), 0);

    world->NotifyPause(true);
    world->NotifyPause(false);
    world->Step();
    EXPECT_EQ(sdk->connectCount(), 1);
    EXPECT_EQ(sdk->installSource(), "organic");
    world->NotifyPause(true);
    world->NotifyPause(false);
    world->Step();
    EXPECT_EQ(sdk->connectCount(), 2);
    // Each resume online connects again, but the impression subscription is made once, or every
    // impression would be reported twice.
    EXPECT_EQ(sdk->subscribeCount(), 1);

    // Ad impressions reach it through the bridge; a second subscription is refused.
    Zandor::AttributionImpressionBridge::Publish(R"({"revenue":0.002})");
    EXPECT_EQ(sdk->impressions(), (std::vector<std::string>{R"({"revenue":0.002})"}));
    engine::LogCapture log;
    // The attribution service already holds the subscription, so this listener is turned away with
    // a log line.
    Zandor::AttributionImpressionBridge::ListenForImpressions([](const std::string&) {});
    EXPECT_TRUE(log.Contains("Ignoring duplicate vexo subscription"));
    EXPECT_EQ(sdk::Attribution::GetInstance("short"), nullptr);
}

}  // namespace
}  // namespace services_test
