/*
 * Plays whole ad cycles (request, load, show, close, reward) against the in-process network and
 * checks the mediation's timing, callbacks, tracking events and lifetime value. Time moves with
 * the frames a test steps, so half a minute of waiting is a loop over world->Step(). A test that
 * needs its own timings passes the frequency record before Initialize(), since the first requests
 * are scheduled from it. Outcomes are read from the network's request counters, from the pending
 * tracking events and from local counters that the callbacks raise.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "src/core/OfflineData.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/WaitFor.h"

namespace ads_test {
namespace {

using AdMediationTest = AdsFixture;
using Format = sdk::HouseAdNetwork::Format;

// The first two counts are read before any frame is stepped, so a request with zero delay has to
// leave inside Initialize() itself. The steps then bracket the default delay of the other two
// formats: nothing at 4.8 s, one request each at 4.8 + 0.4 = 5.2 s.
TEST_F(AdMediationTest, FirstRequestsWaitForTheirDelaysAndAZeroDelayRequestsAtOnce) {
    Zandor::AdsFrequencyDef def;
    def.DelayLoadInt = 0;
    ads->SetAdsFrequency(def);
    ads->Initialize();
    EXPECT_EQ(Requests(Format::Interstitial), 1);
    EXPECT_EQ(Requests(Format::Banner), 0);
    StepSeconds(4.8);
    EXPECT_EQ(Requests(Format::Banner), 0);
    EXPECT_EQ(Requests(Format::Rewarded), 0);
    StepSeconds(0.4);
    EXPECT_EQ(Requests(Format::Banner), 1);
    EXPECT_EQ(Requests(Format::Rewarded), 1);
}

TEST_F(AdMediationTest, DefaultInterstitialWaitsThirtySeconds) {
    ads->Initialize();
    // The limit of 40 leaves room for a late request to be measured and reported as a wrong number
    // rather than as a timeout.
    auto took = SecondsUntil([&] { return Requests(Format::Interstitial) > 0; }, 40);
    ASSERT_TRUE(took);
    EXPECT_NEAR(*took, 30, 0.1);
}

// Seconds between consecutive requests of a format that always fails at once: the banner pauses
// at its NumOfRetry-th failure, the other formats after it.
struct RetryCase {
    const char* name;
    Format format;
    // Counted from one request to the next. With NumOfRetry at 3 the banner's third failure brings
    // the 40 s pause, giving 10, 10, 40; the others retry once more and pause after the fourth,
    // giving 10, 10, 10, 40. The closing 10 shows that the failure count starts again after the
    // pause.
    std::vector<double> gaps;
};

class RetryTest : public AdsFixture, public testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, FailuresRetryThenTakeTheLongPause) {
    auto& c = GetParam();
    for (auto* f : {&net().settings.banner, &net().settings.interstitial, &net().settings.rewarded}) {
        // Far more failures than the six requests a case can make, so no load succeeds and ends
        // the retry cycle. Zero latency keeps the network's answer time out of the measured gaps.
        f->failFirst = 1000;
        f->latency = 0;
    }
    Zandor::AdsFrequencyDef def;
    def.DelayLoadBanner = def.DelayLoadInt = def.DelayLoadRV = 0;
    // The default WaitingTime is 10, the same as the retry spacing; 40 makes the long pause
    // distinguishable from an ordinary retry.
    def.WaitingTime = 40;
    ads->SetAdsFrequency(def);
    ads->Initialize();
    for (double gap : c.gaps) {
        // Taken afresh for each gap, so the measurement starts at the frame where the previous
        // request was seen and small frame errors do not add up.
        const int before = Requests(c.format);
        auto took = SecondsUntil([&] { return Requests(c.format) > before; }, 100);
        ASSERT_TRUE(took) << c.name;
        EXPECT_NEAR(*took, gap, 0.1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RetryTest,
                         testing::Values(RetryCase{"banner", Format::Banner, {10, 10, 40, 10}},
                                         RetryCase{
                                             "interstitial", Format::Interstitial, {10, 10, 10, 40, 10}},
                                         RetryCase{"rewarded", Format::Rewarded, {10, 10, 10, 40, 10}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Zero counts as "not set" for three of the fields, which become 3, 300 and 10, but it is a real
// value for Interstitial and stays 0. After the absent record WaitingTime is still 300; a reset to
// the defaults would have given 10.
TEST_F(AdMediationTest, ZeroValuesFromTheConfigurationFallBackAndAnAbsentRecordIsIgnored) {
    Zandor::AdsFrequencyDef def;
    def.NumOfRetry = def.WaitingTime = def.RetryTime = def.Interstitial = 0;
    ads->SetAdsFrequency(def);
    EXPECT_EQ(ads->AdsFrequency.NumOfRetry, 3);
    EXPECT_EQ(ads->AdsFrequency.WaitingTime, 300);
    EXPECT_EQ(ads->AdsFrequency.RetryTime, 10);
    EXPECT_EQ(ads->AdsFrequency.Interstitial, 0);
    ads->SetAdsFrequency(std::nullopt);
    EXPECT_EQ(ads->AdsFrequency.WaitingTime, 300);
}

// A negative, over-long or over-large field is a mistake in the configuration: refused with an
// error naming it, while the good fields of the same record apply.
TEST_F(AdMediationTest, NegativeAndAbsurdTimingsAreRefusedFieldByField) {
    Zandor::AdsFrequencyDef good;
    // A value that differs from the default, so that keeping the one in force can be told from
    // falling back to the default.
    good.Interstitial = 60;
    ads->SetAdsFrequency(good);
    Zandor::AdsFrequencyDef bad;
    bad.Interstitial = -5;        // keeps the 60 in force
    bad.DelayLoadInt = 100000;    // beyond a day: keeps the default 30
    bad.NumOfRetry = 5000;        // keeps 3
    bad.WaitingTime = -1;         // keeps the default 10, not the zero fallback of 300
    bad.DelayLoadBanner = 86400;  // a day is still taken
    bad.RetryTime = 20;
    // Opened after the good record has been applied, so the four errors counted below all come
    // from the bad one, one for each refused field.
    engine::LogCapture log;
    ads->SetAdsFrequency(bad);
    EXPECT_EQ(ads->AdsFrequency.Interstitial, 60);
    EXPECT_EQ(ads->AdsFrequency.DelayLoadInt, 30);
    EXPECT_EQ(ads->AdsFrequency.NumOfRetry, 3);
    EXPECT_EQ(ads->AdsFrequency.WaitingTime, 10);
    EXPECT_EQ(ads->AdsFrequency.DelayLoadBanner, 86400);
    EXPECT_EQ(ads->AdsFrequency.RetryTime, 20);
    for (const char* field : {"Interstitial", "DelayLoadInt", "NumOfRetry", "WaitingTime"})
        EXPECT_TRUE(log.Contains(std::string("adsFrequencyDef.") + field)) << log.Text();
    EXPECT_FALSE(log.Contains("DelayLoadBanner"));
    EXPECT_EQ(log.Errors(), 4);
}

// Adds a start with every format requested at once. StartReady() is called by the test and not
// from SetUp(), so network settings and callbacks can be put in place before the first load.
class ReadyFixture : public AdsFixture {
  protected:
    void StartReady() {
        Zandor::AdsFrequencyDef def;
        // With the default delays the interstitial would be requested after 30 s, well past the 5
        // s allowed below for both formats to become ready.
        def.DelayLoadBanner = def.DelayLoadInt = def.DelayLoadRV = 0;
        ads->SetAdsFrequency(def);
        ads->Initialize();
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(
            SecondsUntil([&] { return ads->IsInterstitialReady() && ads->IsRewardedVideoReady(); }, 5));
    }
};

TEST_F(ReadyFixture, InterstitialIsSpacedFromTheCloseOfThePreviousOne) {
    StartReady();
    int closed = 0;
    ASSERT_TRUE(ads->ShowInterstitial([&] { ++closed; }));
    // A second show while the first is on screen: refused, and its callback never runs.
    int second = 0;
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++second; }));
    auto shownFor = SecondsUntil([&] { return closed > 0; }, 10);
    ASSERT_TRUE(shownFor);
    EXPECT_GE(*shownFor, net().settings.closeDelay);  // nothing closes it before its close button
    // Read once the ad has closed, so the 90 s spacing is measured from the close: no new request
    // after 89.5 s, exactly one more after 90.5 s.
    const int requests = Requests(Format::Interstitial);
    StepSeconds(89.5);
    EXPECT_EQ(Requests(Format::Interstitial), requests);
    EXPECT_FALSE(ads->IsInterstitialReady());
    StepSeconds(1);
    EXPECT_EQ(Requests(Format::Interstitial), requests + 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Events("closed_interstitial").size(), 1u);
}

// Callers may continue their flow from the closed callback, so it has to run inside the call even
// when there is no ad: closed is 2 before any frame is stepped. The reward callback stays silent,
// and the 10 s outlast the three seconds in which an outcome could still arrive.
TEST_F(AdMediationTest, ShowsWithNothingReadyRunOnlyTheClosedCallbackAtOnce) {
    ads->Initialize();
    int closed = 0, rewarded = 0;
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++closed; }));
    ads->ShowRewardedVideo([&](bool) { ++rewarded; }, [&] { ++closed; });
    EXPECT_EQ(closed, 2);
    StepSeconds(10);
    EXPECT_EQ(rewarded, 0);
}

// How the player and the service end a rewarded video, and the outcome the caller is told.
struct RewardCase {
    const char* name;
    float rewardDelay;  // after the end of the video; negative: never
    double closeAfter;  // the player closes this long after the start; 0: waits for the end
    bool rewarded;
    double outcomeAfter;  // seconds from the close to the outcome
};

class RewardTest : public ReadyFixture, public testing::WithParamInterface<RewardCase> {};

// The outcome is true as soon as the reward notification is in, and false once three seconds have
// passed since the close without one. A reward 2 s after the close gives true at 2; one due at 4 s
// is too late and gives false at 3; an early close never reaches the end of the video, so it also
// gives false at 3.
TEST_P(RewardTest, OutcomeFollowsTheRewardNotificationWithinThreeSecondsOfTheClose) {
    auto& c = GetParam();
    net().settings.rewardDelay = c.rewardDelay;
    // The network closes the video by itself only in the cases that watch to the end; otherwise
    // the test closes it by hand.
    net().settings.autoClose = c.closeAfter == 0;
    StartReady();
    std::vector<bool> loading;
    ads->LoadingEvent = std::make_shared<Zandor::BoolEvent>();
    int closed = 0;
    std::optional<bool> outcome;
    ads->ShowRewardedVideo([&](bool r) { outcome = r; }, [&] { ++closed; });
    if (c.closeAfter > 0) {
        StepSeconds(c.closeAfter);
        // Proves that the video is still running; if it had already ended, the early-close case
        // would really test a full viewing.
        EXPECT_GT(net().rewardedRemaining(), 0) << c.name;
        net().CloseRewardedVideo();
    }
    ASSERT_TRUE(SecondsUntil([&] { return closed > 0; }, 10)) << c.name;
    // Starts counting at the frame where the close was seen, which is the moment outcomeAfter is
    // measured from.
    auto took = SecondsUntil([&] { return outcome.has_value(); }, 10);
    ASSERT_TRUE(took) << c.name;
    EXPECT_EQ(*outcome, c.rewarded) << c.name;
    EXPECT_NEAR(*took, c.outcomeAfter, 0.1) << c.name;
    EXPECT_EQ(closed, 1);
    // The next video is asked for as soon as the outcome is settled.
    EXPECT_TRUE(SecondsUntil([&] { return ads->IsRewardedVideoReady(); }, 2));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardTest,
                         testing::Values(RewardCase{"watchedToTheEnd", 0, 0, true, 0},
                                         RewardCase{"rewardTwoSecondsAfterTheClose", 2, 0, true, 2},
                                         RewardCase{"rewardTooLate", 4, 0, false, 3},
                                         RewardCase{"rewardNeverComes", -1, 0, false, 3},
                                         RewardCase{"closedEarly", 0, 2, false, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// Frames keep stepping for 20 s during the pause, yet the remaining time stays at videoLength
// minus the 2 s already played. After the resume the outcome needs just that remainder, so no
// paused time is counted or lost.
TEST_F(ReadyFixture, PauseMidVideoHoldsItsCountDown) {
    StartReady();
    std::optional<bool> outcome;
    ads->ShowRewardedVideo([&](bool r) { outcome = r; }, nullptr);
    StepSeconds(2);
    world->NotifyPause(true);
    StepSeconds(20);
    EXPECT_FALSE(outcome);
    EXPECT_NEAR(net().rewardedRemaining(), net().settings.videoLength - 2, 0.1);
    world->NotifyPause(false);
    auto took = SecondsUntil([&] { return outcome.has_value(); }, 10);
    ASSERT_TRUE(took);
    EXPECT_TRUE(*outcome);
    EXPECT_NEAR(*took, net().settings.videoLength - 2, 0.1);
}

// The banner would be due 5 s after Initialize(), which falls inside the pause lasting from 2 s to
// 12 s. It is requested neither then nor at once on the resume, but 3 s later.
TEST_F(AdMediationTest, PauseDuringAReloadWaitDelaysTheRequestUntilThreeSecondsAfterTheResume) {
    ads->Initialize();
    StepSeconds(2);
    world->NotifyPause(true);
    StepSeconds(10);
    EXPECT_EQ(Requests(Format::Banner), 0);
    world->NotifyPause(false);
    auto took = SecondsUntil([&] { return Requests(Format::Banner) > 0; }, 10);
    ASSERT_TRUE(took);
    EXPECT_NEAR(*took, 3, 0.1);
}

TEST_F(ReadyFixture, BannerImpressionOncePerRunAndAdsOffStopsBannerAndInterstitials) {
    StartReady();
    ads->ShowBanner();
    ads->ShowBanner();
    StepSeconds(1);
    EXPECT_TRUE(net().bannerVisible());
    // Two ShowBanner() calls give one impression event and one count.
    ASSERT_EQ(Events("impression_banner").size(), 1u);
    EXPECT_EQ(ads->banCount, 1);

    ads->TurnOffAds();
    EXPECT_FALSE(net().bannerVisible());
    ads->ShowBanner();
    EXPECT_FALSE(net().bannerVisible());
    int closed = 0;
    EXPECT_FALSE(ads->IsInterstitialReady());
    // With ads off the show is refused, but the closed callback still runs, so a caller waiting
    // for it is not left hanging.
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(net().interstitialShowing());
    EXPECT_TRUE(ads->IsRewardedVideoReady());  // rewarded videos are the player's choice: they stay

    ads->TurnOnAds();
    // Turning ads on brings the banner back by itself, with no further ShowBanner() call.
    EXPECT_TRUE(net().bannerVisible());
}

TEST_F(AdMediationTest, AdsTurnedOffBeforeStartRequestNoBannerOrInterstitial) {
    ads->TurnOffAds();
    ads->Initialize();
    // Longer than both the banner's 5 s and the interstitial's 30 s default delay, so zero
    // requests cannot merely mean that they were not due yet.
    StepSeconds(40);
    EXPECT_EQ(Requests(Format::Banner), 0);
    EXPECT_EQ(Requests(Format::Interstitial), 0);
    EXPECT_EQ(Requests(Format::Rewarded), 1);
}

// The value is the seconds part of the elapsed time and not the total: 75 s is 1 min 15 s and is
// reported as "15". The request leaves at 5 s and is answered at about 80 s, which is why the
// limit is 90.
TEST_F(AdMediationTest, ImpressionReportsTheSecondsComponentOfTheTimeSinceTheRequest) {
    net().settings.banner.latency = 75;
    ads->ShowBanner();
    ads->Initialize();
    ASSERT_TRUE(SecondsUntil([&] { return !Events("impression_banner").empty(); }, 90));
    auto e = Events("impression_banner");
    EXPECT_EQ(e[0].value, "15");
    EXPECT_EQ(e[0].level, "0");
    EXPECT_EQ(Events("loaded_banner")[0].value, "15");
}

TEST_F(ReadyFixture, BackgroundImpressionIsHandledOnTheMainThreadOnTheNextFrame) {
    StartReady();
    // The expected value is this plus one impression's revenue; adding the revenue twice would
    // fail the comparison, as would a second count or event.
    const float before = Zandor::AdMediation::GetVexoLTV();
    int dirty = 0;
    ads->MarkDirtyLTV = [&] { ++dirty; };
    ASSERT_TRUE(ads->ShowInterstitial(nullptr));
    // Delivered on the network's thread: nothing is touched until the main thread takes it.
    ASSERT_TRUE(engine::test::StepUntil(*world, [&] { return dirty > 0; }));
    EXPECT_EQ(Events("impression_interstitial").size(), 1u);
    EXPECT_EQ(ads->intCount, 1);
    EXPECT_FLOAT_EQ(Zandor::AdMediation::GetVexoLTV(),
                    before + static_cast<float>(net().settings.madeUpRevenue));
}

// Restart() closes the preferences and opens a new run on the same folder, so the sum must come
// from saved data. 0.25 + 0.5 gives 0.75; the 0.000005 is dropped, and had it been added the float
// comparison would notice.
TEST_F(AdMediationTest, LifetimeValueAccumulatesAcrossRunsAndIgnoresTinyRevenues) {
    Zandor::AdMediation::AddVexoLTV(0.25f);
    Restart();
    Zandor::AdMediation::AddVexoLTV(0.5f);
    Zandor::AdMediation::AddVexoLTV(0.000005f);
    Restart();
    EXPECT_FLOAT_EQ(Zandor::AdMediation::GetVexoLTV(), 0.75f);
}

TEST_F(ReadyFixture, TinyImpressionRevenueStillMarksTheLifetimeValueDirty) {
    net().settings.madeUpRevenue = 0.000005;
    StartReady();
    int dirty = 0;
    ads->MarkDirtyLTV = [&] { ++dirty; };
    ads->ShowRewardedVideo(nullptr, nullptr);
    // Checked without stepping a frame: the rewarded impression is handled within the show call,
    // while the interstitial's arrives later from the network's thread. The dirty mark is set
    // although the revenue is too small to be added.
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(Zandor::AdMediation::GetVexoLTV(), 0.f);
}

// Registration comes before StartReady() so that the first load is heard. The second "a" is
// ignored and does not replace the first, hence 1, 2 with no 3; once "a" is removed, the next load
// adds just another 2.
TEST_F(ReadyFixture, LoadedCallbacksRunInOrderOnEveryLoadAndRegisterOnce) {
    std::vector<int> calls;
    ads->RegisterRewardedLoadedCallback("a", [&] { calls.push_back(1); });
    ads->RegisterRewardedLoadedCallback("b", [&] { calls.push_back(2); });
    ads->RegisterRewardedLoadedCallback("a", [&] { calls.push_back(3); });
    StartReady();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    ads->UnRegisterRewardedLoadedCallback("a");
    ads->ShowRewardedVideo(nullptr, nullptr);
    ASSERT_TRUE(SecondsUntil([&] { return ads->IsRewardedVideoReady(); }, 10));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

}  // namespace
}  // namespace ads_test
