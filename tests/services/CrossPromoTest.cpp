/*
 * Runs the cross-promotion component and its button in a test world that is stepped by hand,
 * against a small local HTTP server. The server hands out a campaign list and pictures and logs
 * the requests it gets. A test sets the answer, fetches, updates the button, and then compares the
 * button, the picture files, the tracked events and the opened links. Fetches and pings finish
 * while the world steps, so their results are awaited with StepUntil. The last test loads a scene
 * in which the button fills itself.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "src/core/OfflineData.h"
#include "src/services/CrossPromo.h"
#include "src/services/CrossPromoButton.h"
#include "src/services/TrackingManager.h"
#include "tests/services/ServicesFixture.h"

using Zandor::CrossPromo;
using Zandor::CrossPromoButton;

namespace services_test {
namespace {

// Read in binary mode, because the size is later compared with the cached copy. A file that cannot
// be opened gives an empty string.
std::string PackagedPicture() {
    std::ifstream in(std::string(BOLTFALL_ASSETS_DIR) + "/Packaged/cp_def_img.bin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A campaign server: "player/promo/fetch/v2" answers `campaigns`; "pic/<name>" serves the packaged
// sprite sheet (512 x 256) unless the name starts with "missing"; "ping/..." records the pings.
class CrossPromoTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        picture = PackagedPicture();
        // The server is made after the picture is read, since its handler sends it. The lock keeps
        // Answer() from changing the status and body while a response is being built.
        server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& r) {
            seen.Add(r);
            std::lock_guard lock(mutex);
            if (r.path == "/player/promo/fetch/v2")
                return TestHttpServer::Response{.status = fetchStatus, .body = campaigns};
            // Tested before the general "/pic/" rule, which would match these names too and send
            // the picture.
            if (r.path.rfind("/pic/missing", 0) == 0)
                return TestHttpServer::Response{.status = 404, .reason = "Not Found"};
            if (r.path.rfind("/pic/", 0) == 0) return TestHttpServer::Response{.body = picture};
            return TestHttpServer::Response{};
        });
        info = MakeGameInfo(server->Url("/"));
        Zandor::DeviceInfo::Instance().Init(nullptr);
        // Just "com.installed" counts as an installed game. Links are collected in `opened`
        // instead of being passed to the system.
        Zandor::NativeServices::SetHooks(
            {.isAppInstalled = [](const std::string& id) { return id == "com.installed"; },
             .openUrl = [this](const std::string& url) { opened.push_back(url); }});
        MakePromo();
    }
    void TearDown() override {
        EndRun();
        // The handler uses the log, the mutex and the picture of this fixture, so the server is
        // stopped while they still exist.
        server.reset();
        ServicesFixture::TearDown();
    }
    // Called again after Restart(), because the component pointers must refer to objects of the
    // current world.
    void MakePromo() {
        promo = world->CreateObject("CrossPromo")->AddComponent<CrossPromo>();
        tracking = Zandor::TrackingManager::Instance();
        tracking->Initialize(info);
        // The button of a view: picture and name, and what shows when it hides.
        engine::GameObject* root = world->CreateObject("PromoButton");
        auto* raw = world->CreateObject("Picture", &root->transform())->AddComponent<engine::RawImage>();
        // The button writes its sprite-sheet scale and offset into this material, and the tests
        // read them back from there.
        raw->material = std::make_shared<engine::Material>();
        auto* label = world->CreateObject("Name", &root->transform())->AddComponent<engine::TextLabel>();
        replacement = world->CreateObject("Replacement");
        button = root->AddComponent<CrossPromoButton>();
        button->image = raw;
        button->GameName = label;
        button->replacementObject = replacement;
    }
    // An empty image name gives an empty imageLink, a campaign without a picture. The ping paths
    // contain the id, so the requests of one campaign can be counted.
    std::string Campaign(const std::string& id, const std::string& bundle, const std::string& image) const {
        nlohmann::json c = {{"imageLink", image.empty() ? "" : server->Url("/pic/" + image)},
                            {"clickedLink", server->Url("/ping/click-" + id)},
                            {"name", "Game " + id},
                            {"impressionLink", server->Url("/ping/impression-" + id)},
                            {"campaignId", id},
                            {"bundleId", bundle},
                            {"appId", ""},
                            {"resolution", "128x128"}};
        return c.dump();
    }
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex);
        fetchStatus = status;
        campaigns = std::move(body);
    }
    void Fetch() {
        promo->CheckCrossPromoLink(info);
        // Steps the world until the fetch is over, picture downloads included, as tests look at
        // the files right afterwards. A failed assertion here leaves this helper and not the
        // calling test.
        ASSERT_TRUE(StepUntil([&] { return !promo->IsFetching(); }));
    }
    void LoadDefault() {
        bool done = false;
        // The pointers are parameters and not captures: a coroutine keeps its parameters in its
        // own frame, while captures would disappear with the temporary lambda at the first
        // suspension.
        host->StartRoutine([](CrossPromo* p, bool* flag) -> engine::Routine {
            co_await p->LoadDefaultData();
            *flag = true;
        }(promo, &done));
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : promo->Campaigns())
            out.push_back(c.response.campaignId);
        return out;
    }

    RequestLog seen;
    // Guards fetchStatus and campaigns, which tests change while the server is running.
    std::mutex mutex;
    int fetchStatus = 200;
    std::string campaigns = "[]";
    std::string picture;
    std::unique_ptr<TestHttpServer> server;
    std::shared_ptr<Zandor::GameInfo> info;
    std::vector<std::string> opened;
    CrossPromo* promo = nullptr;
    Zandor::TrackingManager* tracking = nullptr;
    CrossPromoButton* button = nullptr;
    engine::GameObject* replacement = nullptr;
};

TEST_F(CrossPromoTest, FetchDropsInstalledGamesCachesPicturesAndRotatesOverTheLoadedOnes) {
    // Four different fates: A is installed already, B has no picture, C is complete, and the
    // picture of D answers 404.
    Answer(200, "[" + Campaign("A", "com.installed", "a.png") + "," + Campaign("B", "com.b", "") + "," +
                    Campaign("C", "com.c", "c.png") + "," + Campaign("D", "com.d", "missing.png") + "]");
    promo->SetEnableCP(true);
    Fetch();
    // A is removed before positions are given out, so B, C and D are 0, 1 and 2, and the button
    // below shows index 1.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "D"}));
    const auto request = Body(seen.To("/player/promo/fetch/v2").front());
    EXPECT_EQ(request["zdUid"], Zandor::DeviceInfo::Instance().ZDUID());
    EXPECT_EQ(request["bundleId"], "com.boltfall.test");
    EXPECT_FALSE(Zandor::OfflineData::GetString("promo_save_v2").empty());

    // C's picture is cached under its position; D's failed download left no file.
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(CrossPromo::PictureFile(0)));
    EXPECT_EQ(fs::file_size(CrossPromo::PictureFile(1)), picture.size());
    EXPECT_FALSE(fs::exists(CrossPromo::PictureFile(2)));
    EXPECT_EQ(CrossPromo::PictureFile(1), (fs::path(data.path()) / "CrossPromoData" / "data1.bin").string());

    // Only the second campaign has a picture: every update shows it, and reports it.
    for (int i = 0; i < 3; ++i) {
        promo->UpdateButton(*button, false);
        EXPECT_TRUE(button->hasContent);
        EXPECT_EQ(button->index, 1);
        EXPECT_EQ(button->GameName->text, "Game C");
    }
    // The pings travel over HTTP and are awaited, one for each of the three updates.
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/ping/impression-C") == 3; }));
    const auto pending = tracking->PendingCrossPromoEvents();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].eventName, "impression_cross_promo");
    EXPECT_EQ(pending[0].value, "C");

    button->OnButtonPressed();
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/ping/click-C") == 1; }));
    // The click is the newest event, behind the three impressions, hence back().
    EXPECT_EQ(tracking->PendingCrossPromoEvents().back().eventName, "clicked_cross_promo");
    // The referrer is encoded twice: "=" becomes "%3D", and its percent sign then becomes "%25",
    // which gives "%253D".
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.c&referrer=campaign_id%253DC"}));
}

TEST_F(CrossPromoTest, SpriteSheetFramesRunLeftToRightFromTheTopRow) {
    Answer(200, "[" + Campaign("C", "com.c", "c.png") + "]");
    promo->SetEnableCP(true);
    Fetch();
    promo->UpdateButton(*button, false);
    ASSERT_TRUE(button->hasContent);
    // A sheet of 512 x 256 with frames of 128 x 128 has 4 columns and 2 rows.
    EXPECT_EQ(promo->GetGridSize(0), (engine::Vec2{4, 2}));
    // Scale in the first two numbers, offset in the last two. One frame is 1/4 wide and 1/2 high,
    // and as the vertical offset counts from the bottom, the top row sits at 0.5.
    const auto st = [&] { return button->image->material->GetVector("_Texture_ST"); };
    EXPECT_EQ(st(), (engine::Vec4{0.25f, 0.5f, 0.f, 0.5f}));  // frame 0: top-left
    // Frame 5 lies in column 5 % 4 = 1 and row 5 / 4 = 1, so its offset is 0.25 across and 0 up.
    while (button->crossPromoFrame < 5)
        world->Step();
    EXPECT_EQ(st(), (engine::Vec4{0.25f, 0.5f, 0.25f, 0.f}));  // frame 5: column 1 of the bottom row
    while (button->crossPromoFrame != 0)
        world->Step();  // wraps after eight frames
    EXPECT_EQ(st(), (engine::Vec4{0.25f, 0.5f, 0.f, 0.5f}));
}

TEST_F(CrossPromoTest, WithEveryGameInstalledTheDefaultStandsInAndATapRecordsNoClick) {
    Answer(200, "[" + Campaign("A", "com.installed", "a.png") + "]");
    LoadDefault();
    ASSERT_TRUE(promo->HasDefaultCrossPromo());
    promo->SetEnableCP(true);
    Fetch();
    EXPECT_FALSE(promo->HasCrossPromo());
    promo->UpdateButton(*button, false);
    // -1 stands for the default campaign, which has no place in the fetched list; GetGridSize
    // takes the same value.
    EXPECT_EQ(button->index, -1);
    EXPECT_EQ(button->GameName->text, "Pin Bounce");
    EXPECT_EQ(promo->GetGridSize(-1), (engine::Vec2{4, 2}));
    button->OnButtonPressed();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.boltfall.pinbounce"}));
    // Neither showing nor tapping the default is tracked.
    EXPECT_TRUE(tracking->PendingCrossPromoEvents().empty());

    // Switching promotion off hides the button even though a default is loaded, and its
    // replacement takes the place.
    promo->SetEnableCP(false);
    promo->UpdateButton(*button, false);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_TRUE(replacement->activeSelf());
}

TEST_F(CrossPromoTest, FailedFetchFallsBackToTheStoredAnswerAndForgetsAnUnreadableOne) {
    Answer(200, "[" + Campaign("B", "com.b", "b.png") + "]");
    Fetch();
    ASSERT_EQ(Names(), std::vector<std::string>{"B"});

    // The restart drops the components, so the list found afterwards must come from what the first
    // run stored.
    Restart();
    MakePromo();
    Answer(500, "");
    Fetch();
    EXPECT_EQ(Names(), std::vector<std::string>{"B"});

    Restart();
    MakePromo();
    // JSON that breaks off in the middle. The server still answers 500, so the fetch has to fall
    // back to this text, fails to parse it and removes the key.
    Zandor::OfflineData::SetString("promo_save_v2", "[{\"imageLink\": ");
    engine::LogCapture log;
    Fetch();
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(Zandor::OfflineData::ContainsKey("promo_save_v2"));
    EXPECT_TRUE(log.Contains("[CROSSPROMOTE]"));
    promo->SetEnableCP(true);
    promo->UpdateButton(*button, false);  // nothing loaded and no default: hidden
    EXPECT_FALSE(button->hasContent);
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

class CrossPromoSceneTest : public ServicesFixture {};

// A button that fills itself as soon as the default campaign loads must get the picture with its
// sprite-sheet grid, not the picture alone (shown whole, its frames running off the sheet).
TEST_F(CrossPromoSceneTest, SelfFillingButtonGetsTheDefaultCampaignWithItsGrid) {
    ASSERT_TRUE(world->scenes().LoadScene("Scenes/Tests/CrossPromoPreview"));
    CrossPromoButton* button = nullptr;
    // The button is looked up again on every step, as it may not exist until the scene is ready.
    ASSERT_TRUE(StepUntil([&] {
        button = world->FindObjectOfType<CrossPromoButton>();
        return button && button->hasContent;
    }));
    EXPECT_EQ(button->index, -1);
    // One cell of a 4 x 2 grid; a picture shown whole would have a scale of 1 in both directions.
    EXPECT_EQ(button->crossPromoScale, (engine::Vec2{0.25f, 0.5f}));
    for (int i = 0; i < 30; ++i) {
        world->Step();
        // Eight cells are numbered 0 to 7, so the frame has to wrap before 8 in all of these
        // steps.
        ASSERT_LT(button->crossPromoFrame, 8);
    }
}

}  // namespace
}  // namespace services_test
