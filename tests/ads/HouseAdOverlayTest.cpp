/*
 * Drives the house ad network through a headless world and reads what the overlay shows from its
 * node tree. A request needs a couple of world steps to become ready even at zero latency, then a
 * show call raises the card, and later steps move its timers. The network is a process-wide
 * singleton, so it is reset before and after each test, while the world and the overlay inside it
 * are new for each one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdOverlay.h"

namespace {

using Format = sdk::HouseAdNetwork::Format;

class HouseAdOverlayTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        sdk::HouseAdNetwork::Reset();
        // Without this the ad could close by itself, and the checks on closing would no longer
        // depend on the close calls.
        net().settings.autoClose = false;
        net().settings.interstitial.latency = net().settings.rewarded.latency = 0;
        world.GetOrAddSystem<sdk::AdNetworkDriver>();
        overlay = sdk::HouseAdOverlay::Create(world);
    }
    void TearDown() override {
        sdk::HouseAdNetwork::Reset();
        engine::Log::SetEcho(true);
    }
    static sdk::HouseAdNetwork& net() { return sdk::HouseAdNetwork::Get(); }
    // Rounds to the nearest whole number of headless steps; plain truncation could lose a step to
    // floating-point error.
    void StepSeconds(double s) { world.Step(static_cast<int>(s / engine::World::kHeadlessInterval + 0.5)); }
    engine::GameObject* Find(const char* path) {
        engine::Transform* t = overlay->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // A path that does not exist counts as not shown, so the tests pair a negative check with a
    // positive one on the same path.
    bool Shown(const char* path) {
        auto* o = Find(path);
        return o && o->activeInHierarchy();
    }

    engine::World world{engine::World::Options{BOLTFALL_ASSETS_DIR, 1, false}};
    sdk::HouseAdOverlay* overlay = nullptr;
};

TEST_F(HouseAdOverlayTest, InterstitialCloseButtonAppearsAfterTheCloseDelayAndOnlyThenCloses) {
    net().RequestInterstitial("house-interstitial");
    world.Step(2);
    net().ShowInterstitial("house-interstitial");
    StepSeconds(1);
    EXPECT_TRUE(Shown("Interstitial/Card/AdMarker"));
    EXPECT_FALSE(Shown("Interstitial/Card/Close"));
    net().CloseInterstitial();  // too early: stays
    world.Step();
    EXPECT_TRUE(Shown("Interstitial"));
    StepSeconds(2.1);
    EXPECT_TRUE(Shown("Interstitial/Card/Close"));
    net().CloseInterstitial();
    world.Step();
    EXPECT_FALSE(Shown("Interstitial"));
}

TEST_F(HouseAdOverlayTest, RewardedCardCountsDownTheVideo) {
    net().RequestRewardedVideo("house-rewarded");
    world.Step(2);
    net().ShowRewardedVideo("house-rewarded");
    world.Step();
    auto* countDown = Find("Rewarded/Card/CountDown");
    ASSERT_NE(countDown, nullptr);
    EXPECT_EQ(countDown->GetComponent<engine::TextLabel>()->text, "Reward in 5 s");
    StepSeconds(2.5);
    // The seconds left are rounded up: about 2.5 of 5 remain here, which reads as 3.
    EXPECT_EQ(countDown->GetComponent<engine::TextLabel>()->text, "Reward in 3 s");
    StepSeconds(3);
    EXPECT_EQ(countDown->GetComponent<engine::TextLabel>()->text, "Reward earned!");
    EXPECT_TRUE(Shown("Rewarded/Card/AdMarker"));
}

}  // namespace
