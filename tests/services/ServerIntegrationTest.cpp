// The game's services against the real service server on a free port with a fresh database.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "src/core/OfflineData.h"
#include "src/services/CrossPromo.h"
#include "src/services/CrossPromoButton.h"
#include "src/services/NewVersionChecker.h"
#include "src/services/PushMessagingMgr.h"
#include "src/services/TrackingManager.h"
#include "tests/services/LocalServer.h"
#include "tests/services/ServicesFixture.h"

using Zandor::GameConfig;
using Zandor::RemoteConfig;
using Zandor::TrackingManager;

namespace services_test {
namespace {

// The server's database lives in serverFolder, so a test can drop the server and start another on
// the same folder without losing what was stored. The game side talks to it over HTTP, while
// Stored() looks straight into its store.
class ServerIntegrationTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        server = std::make_unique<LocalServer>(serverFolder.path().string());
        info = MakeGameInfo(server->BaseUrl());
        // The call paths as the game ships them, so these tests also show that they agree with
        // the server's.
        const auto shipped = Zandor::GameInfo::LoadDefault();
        // A fatal failure here makes gtest skip the test body, so no test runs with the fixture's
        // own paths in info.
        ASSERT_TRUE(shipped);
        info->trackingEventAPI = shipped->trackingEventAPI;
        info->remoteConfigAPI = shipped->remoteConfigAPI;
        info->zandorToken = LocalServer::TOKEN;
    }
    // The world goes first, with the routines that may still be talking to the server; the base
    // TearDown then repeats EndRun() on a world that is already gone.
    void TearDown() override {
        EndRun();
        server.reset();
        ServicesFixture::TearDown();
    }
    // The same server, database and port, after a while away.
    void RestartServer() {
        // Read before the reset, which leaves the pointer null; the old server must also give up
        // the port before the new one can listen on it.
        const int port = server->Port();
        server.reset();
        server = std::make_unique<LocalServer>(serverFolder.path().string(), port);
    }
    // Returns one "cfgId:level count" entry for each call of the callback, so comparing with a
    // one-element list also shows that it ran once. Missing levelsData counts as 0.
    std::vector<std::string> LoadConfig() {
        std::vector<std::string> got;
        bool done = false;
        // The outer lambda takes pointers as parameters instead of capturing: a coroutine copies
        // its parameters into its frame, while captures would stay in a temporary closure that is
        // gone after this statement.
        host->StartRoutine(
            [](ServerIntegrationTest* self, std::vector<std::string>* out, bool* flag) -> engine::Routine {
                co_await RemoteConfig::Instance().StartLoadingConfig(self->info, [out](const GameConfig& c) {
                    out->push_back(c.cfgId + ":" + std::to_string(c.levelsData ? c.levelsData->size() : 0));
                });
                *flag = true;
            }(this, &got, &done));
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return got;
    }
    std::vector<BoltfallServer::EventStore::StoredEvent> Stored(const std::string& stream = "main") {
        return server->Store().Events("", stream, 100000);
    }
    // Sets no user identifier, so events stay queued until the test calls SetZDUID().
    TrackingManager& Tracking() {
        Zandor::DeviceInfo::Instance().Init(nullptr);
        TrackingManager& t = *TrackingManager::Instance();
        t.Initialize(info);
        return t;
    }

    // Declared before server so that it is destroyed after it.
    TempDir serverFolder;
    std::unique_ptr<LocalServer> server;
    std::shared_ptr<Zandor::GameInfo> info;
};

using Strings = std::vector<std::string>;

TEST_F(ServerIntegrationTest, FirstLaunchAuthenticatesThenConfigurationComesFromServerCacheAndPackage) {
    Zandor::DeviceInfo& device = Zandor::DeviceInfo::Instance();
    device.Init(nullptr);
    ASSERT_TRUE(device.ShouldTrackFirstOpen());
    host->StartRoutine(device.RequestingZDUID(info, false));
    ASSERT_TRUE(StepUntil([&] { return !device.IsRequestingZDUID(); }));
    EXPECT_EQ(server->Store().Summary().authRequests, 1);

    auto* checker = world->CreateObject("Checker")->AddComponent<Zandor::NewVersionChecker>();
    checker->StartCheckingNewVersion(info);
    ASSERT_TRUE(StepUntil([&] { return !checker->IsChecking(); }));
    EXPECT_TRUE(checker->HasNewVersionOnStore());  // build 57, the store has 58

    Zandor::OfflineData::SetString("BUILD_NUMBER", info->buildNumber);
    EXPECT_EQ(LoadConfig(), Strings{"server-sample-1:20"});
    EXPECT_TRUE(RemoteConfig::Instance().IsOnlineConfigLoaded());
    EXPECT_NE(Zandor::OfflineData::GetString("ConfigURL").find("http"), std::string::npos);

    // The server goes away: the next run uses "save.bin"; without it, the packaged default.
    server.reset();
    // Services are reset but the data folder stays, so the first open is already on record and the
    // configuration has to come from disk.
    Restart();
    Zandor::DeviceInfo::Instance().Init(nullptr);
    EXPECT_FALSE(Zandor::DeviceInfo::Instance().ShouldTrackFirstOpen());
    EXPECT_EQ(LoadConfig(), Strings{"server-sample-1:20"});
    Restart();
    Zandor::Utils::DeleteSaveFile("save.bin");
    std::ifstream packaged(std::string(BOLTFALL_SOURCE_DIR) + "/assets/config/default_config.json");
    // Counted from the packaged file itself, so editing the default levels does not break the
    // test.
    const std::size_t levels = nlohmann::json::parse(packaged).at("levelsData").size();
    EXPECT_EQ(LoadConfig(), Strings{"localConfig:" + std::to_string(levels)});
    server = std::make_unique<LocalServer>(serverFolder.path().string());
}

TEST_F(ServerIntegrationTest, BatchesArriveInCreationOrderAndNothingIsLostWhileTheServerIsAway) {
    TrackingManager& t = Tracking();
    for (int i = 0; i < 12; ++i)
        t.SendEvent("level_attempts_" + std::to_string(i % 3 + 1), "e" + std::to_string(i));
    // Set after recording, so all twelve events are already queued and split into 5, 5 and 2.
    t.SetZDUID(Zandor::DeviceInfo::Instance().ZDUID());
    // The sending loop ends only once it has the last answer; an event recorded before then
    // would still go in that loop, not after a count-down.
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 12 && !t.IsSendingEvent(); }));
    Strings values;
    std::vector<std::int64_t> batches;
    for (const auto& e : Stored()) {
        values.push_back(e.event.value.value_or(""));
        batches.push_back(e.batchId);
        EXPECT_EQ(e.zdUid, Zandor::DeviceInfo::Instance().ZDUID());
    }
    EXPECT_EQ(values, (Strings{"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10", "e11"}));
    // Each slice must share one batch id, and three ids in all mean that no two slices share
    // theirs. The wait above guarantees the twelve elements these iterators need.
    EXPECT_EQ(std::set<std::int64_t>(batches.begin(), batches.begin() + 5).size(), 1u);
    EXPECT_EQ(std::set<std::int64_t>(batches.begin() + 5, batches.begin() + 10).size(), 1u);
    EXPECT_EQ(std::set<std::int64_t>(batches.begin() + 10, batches.end()).size(), 1u);
    EXPECT_EQ(std::set<std::int64_t>(batches.begin(), batches.end()).size(), 3u);

    // A partial batch waits for its count-down.
    t.SendEvent("open");
    // Five seconds of game time is well short of the count-down, so the single event must still be
    // waiting.
    StepSeconds(5);
    EXPECT_EQ(Stored().size(), 12u);
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 13; }));

    // Away for a while: the batches fail and are kept; back on the same address, all arrive once.
    const int port = server->Port();
    server.reset();
    for (int i = 0; i < 8; ++i)
        t.SendEvent("completed_level_1", "away" + std::to_string(i));
    StepSeconds(15);
    EXPECT_EQ(t.PendingEvents().size(), 8u);
    server = std::make_unique<LocalServer>(serverFolder.path().string(), port);
    ASSERT_TRUE(StepUntil([&] { return t.PendingEvents().empty() && !t.IsSendingEvent(); }));
    // A multiset, because failed batches go behind newer events and the order is not fixed; unlike
    // a set, it would still show an event stored twice.
    std::multiset<std::string> away;
    for (const auto& e : Stored())
        if (e.event.value && e.event.value->rfind("away", 0) == 0) away.insert(*e.event.value);
    EXPECT_EQ(away, (std::multiset<std::string>{"away0", "away1", "away2", "away3", "away4", "away5", "away6",
                                                "away7"}));
    // The server keeps a repeated event once, so the rows alone would not reveal a second
    // delivery.
    EXPECT_EQ(server->Store().Summary().duplicateEvents, 0);
}

TEST_F(ServerIntegrationTest, CampaignsAreFetchedFilteredCachedShownAndReported) {
    // Opening a link does nothing here, so the button press below has no effect outside the test.
    Zandor::NativeServices::SetHooks(
        {.isAppInstalled = [](const std::string& id) { return id == "com.zandor.starspin"; },
         .openUrl = [](const std::string&) {}});
    TrackingManager& t = Tracking();
    t.SetZDUID(Zandor::DeviceInfo::Instance().ZDUID());
    auto* promo = world->CreateObject("CrossPromo")->AddComponent<Zandor::CrossPromo>();
    promo->SetEnableCP(true);
    promo->CheckCrossPromoLink(info);
    ASSERT_TRUE(StepUntil([&] { return !promo->IsFetching(); }));
    Strings names;
    for (const auto& c : promo->Campaigns())
        names.push_back(c.response.name);
    EXPECT_EQ(names, (Strings{"Gem Cascade", "Heart Match"}));
    EXPECT_TRUE(std::filesystem::exists(Zandor::CrossPromo::PictureFile(0)));
    EXPECT_TRUE(std::filesystem::exists(Zandor::CrossPromo::PictureFile(1)));

    engine::GameObject* root = world->CreateObject("PromoButton");
    auto* raw = world->CreateObject("Picture", &root->transform())->AddComponent<engine::RawImage>();
    raw->material = std::make_shared<engine::Material>();
    auto* button = root->AddComponent<Zandor::CrossPromoButton>();
    button->image = raw;
    button->GameName = world->CreateObject("Name", &root->transform())->AddComponent<engine::TextLabel>();
    Strings shown;
    // Three updates over two campaigns show the wrap back to the first one.
    for (int i = 0; i < 3; ++i) {
        promo->UpdateButton(*button, false);
        shown.push_back(button->GameName->text);
    }
    EXPECT_EQ(shown, (Strings{"Gem Cascade", "Heart Match", "Gem Cascade"}));
    button->OnButtonPressed();
    // Three impressions and one click make the four events; they arrive asynchronously, hence the
    // polling.
    ASSERT_TRUE(StepUntil([&] {
        const auto s = server->Store().Summary();
        return s.promoImpressions == 3 && s.promoClicks == 1 && s.xpromoEvents == 4;
    }));
    Strings kinds;
    for (const auto& e : Stored("xpromo"))
        kinds.push_back(e.event.eventName + ":" + e.event.value.value_or(""));
    // The third update left the button on Gem Cascade, so the click must carry that campaign's
    // value.
    EXPECT_EQ(kinds.back(), "clicked_cross_promo:gem-cascade-winter");
}

TEST_F(ServerIntegrationTest, PushTokenIsRegisteredOnce) {
    Zandor::DeviceInfo::Instance().Init(nullptr);
    auto* push = world->CreateObject("Push")->AddComponent<Zandor::PushMessagingMgr>();
    push->OnInitializePushcoreMessenger();
    push->SetupInfo(info, Zandor::DeviceInfo::Instance().ZDUID());
    ASSERT_TRUE(StepUntil([&] { return push->IsRegistered(); }));
    // Gives a repeated registration time to arrive; counting at once could miss it.
    StepSeconds(2);
    const auto totals = server->Store().Summary();
    EXPECT_EQ(totals.pushRequests, 1);
    EXPECT_EQ(totals.pushRegistrations, 1);
}

}  // namespace
}  // namespace services_test
