/*
 * Checks that the house ads take their title, picture and store link from cross promotion once its
 * default campaign has loaded, and show a placeholder until then. The campaigns component sits on
 * the overlay's own object and fills the overlay's campaign while frames are stepped, so the test
 * steps the world after each change before looking.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdOverlay.h"
#include "src/ads/HouseAdCampaigns.h"
#include "src/services/CrossPromo.h"
#include "src/services/NativeServices.h"
#include "tests/support/WaitFor.h"

namespace {

// The house ads advertise what cross promotion has: here the packaged default campaign, a sprite
// sheet of 4 x 2 frames of "Pin Bounce".
class HouseAdCampaignsTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetAssetsPath(BOLTFALL_ASSETS_DIR);
        sdk::HouseAdNetwork::Reset();
        // Collects the links in a list, so opening the store page starts no browser. The hook
        // holds this fixture, which is why TearDown() resets the services.
        Zandor::NativeServices::SetHooks(
            {.openUrl = [this](const std::string& url) { opened.push_back(url); }});
        overlay = sdk::HouseAdOverlay::Create(world);
        campaigns = overlay->gameObject().AddComponent<Zandor::HouseAdCampaigns>();
    }
    void TearDown() override {
        Zandor::NativeServices::Reset();
        sdk::HouseAdNetwork::Reset();
        engine::Paths::SetAssetsPath("");
        engine::Log::SetEcho(true);
    }
    engine::GameObject* Find(const char* path) { return &overlay->transform().Find(path)->gameObject(); }

    engine::World world{engine::World::Options{BOLTFALL_ASSETS_DIR, 1, false}};
    sdk::HouseAdOverlay* overlay = nullptr;
    Zandor::HouseAdCampaigns* campaigns = nullptr;
    std::vector<std::string> opened;
};

TEST_F(HouseAdCampaignsTest, PlaceholderUntilTheDefaultCampaignThenItsNamePictureAndStorePage) {
    world.Step(3);
    EXPECT_EQ(overlay->campaign.title, "More games");  // no cross promotion yet
    auto* promo = world.CreateObject("CrossPromo")->AddComponent<Zandor::CrossPromo>();
    promo->StartRoutine(promo->LoadDefaultData());
    // The default data is loaded by a routine that advances with the frames, so the world must be
    // stepped until it reports the campaign.
    ASSERT_TRUE(engine::test::StepUntil(
        world, [&] { return promo->HasDefaultCrossPromo(); }, std::chrono::seconds(30)));
    world.Step(2);
    // Index -1 stands for the default campaign, and the same index fetches its texture below.
    EXPECT_EQ(campaigns->shownIndex(), -1);
    EXPECT_EQ(overlay->campaign.title, "Pin Bounce");
    EXPECT_EQ(Find("Interstitial/Card/Title")->GetComponent<engine::TextLabel>()->text, "Pin Bounce");
    // The picture takes the place of the initials, so one is active and the other is not. With 4 x
    // 2 frames in the sheet, a single frame is 1/4 = 0.25 wide and 1/2 = 0.5 high in texture
    // coordinates.
    auto* picture = Find("Banner/Icon/Picture")->GetComponent<engine::RawImage>();
    EXPECT_TRUE(picture->gameObject().activeSelf());
    EXPECT_FALSE(Find("Banner/Icon/Initials")->activeSelf());
    EXPECT_EQ(picture->texture, promo->GetTexture(-1));
    // One frame of the sheet, not the whole sheet.
    EXPECT_FLOAT_EQ(picture->uvRect.width, 0.25f);
    EXPECT_FLOAT_EQ(picture->uvRect.height, 0.5f);
    ASSERT_TRUE(overlay->campaign.open);
    // Runs the action behind the ad, which must reach the hook exactly once with the promoted
    // game's identifier in the link.
    overlay->campaign.open();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("com.boltfall.pinbounce"), std::string::npos) << opened[0];
}

}  // namespace
