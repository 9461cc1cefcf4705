/*
 * Tests the audio ads that may follow a dismissed interstitial, then the ad guard's start-up
 * answer and the extra network's configuration. The audio manager listens for the network's
 * dismissal notice and tries to play an ad if its interval has passed. Tests send that notice
 * directly, so no interstitial has to be loaded or shown.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sdk/ads/AudioAdService.h"
#include "src/ads/AdNetworkManager.h"
#include "src/ads/AudioAdManager.h"
#include "src/ads/ZandorAdguardWrapper.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

class AudioAdsTest : public AdsFixture {
  protected:
    // The services are reset before the base class builds the world, so components made in it meet
    // fresh ones.
    void SetUp() override {
        sdk::AudioAdService::Reset();
        sdk::AdguardPlugin::Reset();
        sdk::ExtraAdNetwork::Reset();
        AdsFixture::SetUp();
    }
    // The world goes first, so its components are destroyed before the services they use are
    // reset.
    void TearDown() override {
        AdsFixture::TearDown();
        sdk::AudioAdService::Reset();
        sdk::AdguardPlugin::Reset();
    }
    Zandor::AudioAdManager* MakeManager() {
        return world->CreateObject("AudioAds")->AddComponent<Zandor::AudioAdManager>();
    }
    // What the mediation service tells its subscribers when an interstitial has been dismissed.
    void Dismiss() {
        for (auto& f : net().notify.interstitialDismissedAlso)
            f("house-interstitial");
    }
    sdk::AudioAdService& audio() { return sdk::AudioAdService::Get(); }
};

// The early dismissal at about 20 s is refused and does not restart the interval: the third comes
// some 31 s after the first attempt but only 11 s after the refused one, and it plays. At the end
// one ad has closed and the second is still playing, hence two impressions and one close.
TEST_F(AudioAdsTest, AttemptsAreSpacedByTheIntervalAndCountFromTheAttempt) {
    audio().settings.latency = 0;
    MakeManager();
    world->Step();  // initialises on its first frame
    StepSeconds(30.1);
    Dismiss();
    StepSeconds(0.2);
    EXPECT_EQ(audio().plays(), 1);
    StepSeconds(20);
    Dismiss();  // 20 s after the first: too early
    StepSeconds(5);
    EXPECT_EQ(audio().plays(), 1);
    StepSeconds(6);
    Dismiss();
    StepSeconds(0.2);
    EXPECT_EQ(audio().plays(), 2);
    EXPECT_EQ(Events("impression_AuryxAds").size(), 2u);
    EXPECT_EQ(Events("closed_AuryxAds").size(), 1u);
}

// An attempt looks for an ad for about two seconds.
TEST_F(AudioAdsTest, AnAdThatArrivesWithinTheAttemptIsShownAndOneAfterItIsNot) {
    const std::pair<float, bool> cases[] = {{1.5f, true}, {2.1f, false}};
    for (auto [availableAfter, shown] : cases) {
        Restart();
        sdk::AudioAdService::Reset();
        // The attempt starts at 10.2 s, just past the interval of 10. An ad available at 11.7 s
        // falls inside its two seconds; one at 12.3 s comes too late.
        audio().settings.latency = 10.2f + availableAfter;
        auto* m = MakeManager();
        // Automatic start is off so that the interval is set before Initialize(), and the times
        // count from that call.
        m->IsInitializeAtStart = false;
        m->delayTimer = 10;
        m->Initialize();
        StepSeconds(10.2);
        Dismiss();
        StepSeconds(3);
        EXPECT_EQ(audio().plays(), shown ? 1 : 0) << availableAfter;
    }
}

TEST_F(AudioAdsTest, ConfigurationIntervalOfZeroKeepsThirtySeconds) {
    auto* m = MakeManager();
    m->SetDelayTimer(0);
    EXPECT_EQ(m->delayTimer, 30.f);
    m->SetDelayTimer(45);
    EXPECT_EQ(m->delayTimer, 45.f);
    // Negative, not a number or beyond a day: refused with an error, the 45 stays.
    for (float bad :
         {-1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e7f}) {
        // A new capture for each value, so an error logged for one cannot satisfy the check for
        // the next.
        engine::LogCapture log;
        m->SetDelayTimer(bad);
        EXPECT_EQ(m->delayTimer, 45.f) << bad;
        EXPECT_TRUE(log.Contains("audioAdsTimer")) << bad;
    }
}

TEST_F(AudioAdsTest, WithoutAnAppKeyTheUnitExistsButFindsNoAd) {
    // No latency and a wait past the interval leave the cleared key as the reason that nothing
    // plays.
    audio().settings.latency = 0;
    auto* m = MakeManager();
    m->IsInitializeAtStart = false;
    m->YOUR_APP_KEY.clear();
    m->Initialize();
    EXPECT_TRUE(audio().HasUnit());
    StepSeconds(31);
    Dismiss();
    StepSeconds(3);
    EXPECT_EQ(audio().plays(), 0);
}

struct Receiver : Zandor::IZandorAdguardInitCallback {
    // A count and not a flag, so a repeated answer would show.
    int answers = 0;
    void onInitFinished() override { ++answers; }
};

TEST_F(AudioAdsTest, AdGuardAnswersAfterItsDelayOrNever) {
    const std::pair<float, int> cases[] = {{1.f, 1}, {4.f, 1}, {-1.f, 0}};
    for (auto [delay, answers] : cases) {
        Restart();
        sdk::AdguardPlugin::Reset();
        sdk::AdguardPlugin::Get().answerDelay = delay;
        Receiver receiver;
        Zandor::ZandorAdguardWrapper::Initialize("u-1", "token", &receiver);
        if (delay > 0) {
            // Stops just short of the delay to catch an early answer; the further 5 s then pass
            // even the longest one.
            StepSeconds(delay - 0.1);
            EXPECT_EQ(receiver.answers, 0) << delay;
        }
        StepSeconds(5);
        EXPECT_EQ(receiver.answers, answers) << delay;
    }
    EXPECT_THROW(Zandor::ZandorAdguardWrapper::Initialize("", "token", nullptr), std::invalid_argument);
}

TEST_F(AudioAdsTest, ExtraNetworkStartsWithTheConfigurationMadeAtCreation) {
    auto* m = world->CreateObject("AdNetwork")->AddComponent<Zandor::AdNetworkManager>();
    m->InitializeSDK();
    EXPECT_TRUE(sdk::ExtraAdNetwork::Get().initialized());
    EXPECT_EQ(sdk::ExtraAdNetwork::Get().config().appId, "house-extra");
    EXPECT_TRUE(sdk::ExtraAdNetwork::Get().config().videoReward);
}

}  // namespace
}  // namespace ads_test
