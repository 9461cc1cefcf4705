/*
 * Checks how the tracking manager queues, batches, retries and saves events, using a local HTTP
 * server whose answers each test can script. Events recorded through the manager leave as JSON
 * batches while the world is stepped; the server's handler logs each request in seen and then asks
 * answer for the response. Tests compare the logged batches with the manager's pending queue and
 * with tracking.bin. Handler and test share seen and answer, each behind a mutex. Sending needs a
 * user identifier, so tests that want a known queue first record events and set the identifier
 * afterwards.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

#include "src/services/TrackingManager.h"
#include "tests/services/ServicesFixture.h"

using Zandor::TrackingManager;

namespace services_test {
namespace {

// A tracking server that records every batch and answers as `answer` says (200 by default).
class TrackingTest : public ServicesFixture {
  protected:
    // The request is logged before the answer is chosen, so seen counts attempts, including those
    // answered with an error. The lock is held while answer runs, so a scripted answer must not
    // call Answer() itself: the mutex is not recursive.
    void SetUp() override {
        ServicesFixture::SetUp();
        server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& r) {
            seen.Add(r);
            std::lock_guard lock(answerMutex);
            return answer ? answer(r) : TestHttpServer::Response{};
        });
        info = MakeGameInfo(server->Url("/"));
    }
    void TearDown() override {
        EndRun();  // routines and requests go before the server does
        server.reset();
        ServicesFixture::TearDown();
    }
    void Answer(std::function<TestHttpServer::Response(const TestHttpServer::Request&)> f) {
        std::lock_guard lock(answerMutex);
        answer = std::move(f);
    }
    // With withUser false, events pile up unsent until the test calls SetZDUID(). That call also
    // forces out a partial batch, so it is skipped when the manager already has an identifier. The
    // device is initialised first because the identifier comes from it.
    TrackingManager& Tracking(bool withUser = true) {
        Zandor::DeviceInfo::Instance().Init(nullptr);
        TrackingManager* t = TrackingManager::Instance();
        t->Initialize(info);
        if (withUser && t->ZDUID().empty()) t->SetZDUID(Zandor::DeviceInfo::Instance().ZDUID());
        return *t;
    }
    // The event values of each batch the server received, in arrival order.
    std::vector<std::vector<std::string>> Batches(const std::string& path = "/tracking/event") const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : seen.To(path)) {
            std::vector<std::string> values;
            const auto body = Body(r);
            for (const auto& e : body["subMessages"])
                values.push_back(e["value"]);
            out.push_back(values);
        }
        return out;
    }
    // An absent value becomes an empty string, the same form it has on the wire, so queue and
    // batches can be compared alike.
    static std::vector<std::string> Values(const std::vector<Zandor::TrackingEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.value.value_or(""));
        return out;
    }
    void Record(TrackingManager& t, std::initializer_list<const char*> values) {
        for (const char* v : values)
            t.SendEvent("e", v);
    }

    // The handler uses the log, the mutex and the answer, so they are declared before the server
    // and destroyed after it.
    RequestLog seen;
    std::mutex answerMutex;
    std::function<TestHttpServer::Response(const TestHttpServer::Request&)> answer;
    std::unique_ptr<TestHttpServer> server;
    std::shared_ptr<Zandor::GameInfo> info;
};

using Batch = std::vector<std::string>;

TEST_F(TrackingTest, PartialBatchWaitsForItsCountDownAndTheFifthEventSendsAtOnce) {
    TrackingManager& t = Tracking();
    Record(t, {"1", "2", "3", "4"});
    // Stops just short of the count-down; four events are one too few to send without it.
    StepSeconds(9.5);
    EXPECT_EQ(seen.Count("/tracking/event"), 0u);
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/tracking/event") == 1; }));
    EXPECT_EQ(Batches(), (std::vector<Batch>{{"1", "2", "3", "4"}}));

    Record(t, {"a", "b", "c", "d", "e"});
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/tracking/event") == 2; }, std::chrono::seconds(30)));
    EXPECT_EQ(Batches().back(), (Batch{"a", "b", "c", "d", "e"}));

    const auto body = Body(seen.All().back());
    EXPECT_EQ(body["zdUid"], Zandor::DeviceInfo::Instance().ZDUID());
    EXPECT_EQ(body["zdSdkVersion"], "0.7.9_sub");
    EXPECT_EQ(body["platform"], "Android");
    const auto& event = body["subMessages"][0];
    // Built from the fixture's buildVersion "1.2" and buildNumber "57", joined by a dash.
    EXPECT_EQ(event["appVersion"], "1.2-57");
    EXPECT_EQ(event["cfgId"], "localConfig");
    EXPECT_EQ(event["level"], "");  // absent values are empty strings on the wire
    EXPECT_EQ(event["id"], t.SessionId());
}

TEST_F(TrackingTest, EventsBeforeTheUserIdentifierGoInBatchesOfFiveOneSecondApart) {
    TrackingManager& t = Tracking(false);
    for (int i = 0; i < 12; ++i)
        t.SendEvent("e", std::to_string(i));
    StepSeconds(11);  // the count-down ends, but without a user nothing is sent
    EXPECT_EQ(seen.Count("/tracking/event"), 0u);

    std::vector<double> arrivals;
    t.SetZDUID("user-1");
    // The condition also records the game time at which each new batch is noticed. Each call adds
    // at most one time, and the wait goes on until the last answer has been handled.
    ASSERT_TRUE(StepUntil([&] {
        if (seen.Count("/tracking/event") > arrivals.size()) arrivals.push_back(world->clock().time);
        return arrivals.size() == 3 && !t.IsSendingEvent();
    }));
    EXPECT_EQ(Batches(),
              (std::vector<Batch>{{"0", "1", "2", "3", "4"}, {"5", "6", "7", "8", "9"}, {"10", "11"}}));
    // Measured on the world's clock, not the machine's, so a slow run does not distort the gap.
    EXPECT_GE(arrivals[1] - arrivals[0], 1.0);
    EXPECT_GE(arrivals[2] - arrivals[1], 1.0);
}

TEST_F(TrackingTest, FailedBatchGoesBehindTheEventsRecordedWhileItWasInFlight) {
    // Atomic because the server's handler changes it outside the test's own flow.
    std::atomic<int> calls{0};
    Answer([&](const TestHttpServer::Request&) {
        // The delay keeps the first batch in flight long enough to record D and E. If the failure
        // were handled sooner, A, B and C would be back in the queue ahead of them.
        return ++calls == 1 ? TestHttpServer::Response{.status = 500, .reason = "Oops", .delayMs = 300}
                            : TestHttpServer::Response{};
    });
    TrackingManager& t = Tracking();
    Record(t, {"A", "B", "C"});
    t.SetZDUID("user-1");  // forced send of the partial batch
    ASSERT_TRUE(StepUntil([&] { return server->requestCount() == 1; }));
    Record(t, {"D", "E"});
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/tracking/event") == 2 && !t.IsSendingEvent(); }));
    // The two newer events and the three returned ones make exactly five, so the retry is one full
    // batch with D and E in front.
    EXPECT_EQ(Batches(), (std::vector<Batch>{{"A", "B", "C"}, {"D", "E", "A", "B", "C"}}));
    EXPECT_TRUE(t.PendingEvents().empty());
}

TEST_F(TrackingTest, AnswersOtherThanSuccessOrErrorDropTheBatch) {
    Answer([](const TestHttpServer::Request&) {
        return TestHttpServer::Response{.status = 204, .reason = "No Content"};
    });
    TrackingManager& t = Tracking();
    Record(t, {"1", "2", "3", "4", "5"});
    // The request is counted on arrival, before its answer is handled, so the wait also needs
    // IsSendingEvent() to turn false. Otherwise the empty queue could be checked too early.
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/tracking/event") == 1 && !t.IsSendingEvent(); }));
    EXPECT_TRUE(t.PendingEvents().empty());
}

TEST_F(TrackingTest, NothingIsLostWhileTheServerIsDownOrTheDeviceOffline) {
    std::atomic<bool> down{true};
    // Holds just the requests answered with success, while seen also has the refused ones.
    RequestLog delivered;
    Answer([&](const TestHttpServer::Request& r) {
        if (down) return TestHttpServer::Response{.status = 503, .reason = "Unavailable"};
        delivered.Add(r);
        return TestHttpServer::Response{};
    });
    bool connected = false;
    Zandor::NativeServices::SetHooks({.isInternetConnected = [&] { return connected; }});
    TrackingManager& t = Tracking();
    {
        engine::LogCapture log;
        Record(t, {"1", "2", "3", "4", "5", "6", "7"});
        // Longer than the count-down, so both the full batch of five and the remaining two have
        // had their chance to be sent.
        StepSeconds(12);
        EXPECT_EQ(server->requestCount(), 0);
        EXPECT_TRUE(log.Contains("[Zandor][" + t.ZDUID() + "]Cannot send event when you're offline"));
    }
    connected = true;
    world->NotifyPause(true);
    world->NotifyPause(false);  // a resume sends both queues
    // Seven events fit into two batches of at most five, so by the fourth request some have been
    // refused and sent again. The queue must still hold seven: none dropped, none copied.
    ASSERT_TRUE(StepUntil([&] { return server->requestCount() >= 4; }));
    EXPECT_EQ(Values(t.PendingEvents()).size(), 7u);
    down = false;
    ASSERT_TRUE(StepUntil([&] { return t.PendingEvents().empty() && !t.IsSendingEvent(); }));
    // Each event arrives once; failed batches went behind the newer events, so the order rotates.
    std::multiset<std::string> values;
    for (const auto& r : delivered.All()) {
        const auto body = Body(r);
        for (const auto& e : body["subMessages"])
            values.insert(std::string(e["value"]));
    }
    EXPECT_EQ(values, (std::multiset<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(TrackingTest, OfflineFileFollowsTheQueueEveryFrameAndIsSentAgainAfterARestart) {
    Zandor::NativeServices::SetHooks({.isInternetConnected = [] { return false; }});
    TrackingManager& t = Tracking();
    Record(t, {"1", "2"});
    // The file is written at the end of a frame, so without this step there would be nothing to
    // load.
    world->Step();  // no pause: the frame's end writes the file
    const auto stored = Zandor::Utils::LoadFile<std::vector<Zandor::TrackingEvent>>("tracking.bin");
    EXPECT_EQ(Values(stored), (std::vector<std::string>{"1", "2"}));

    // The game ends without another pause; the next run loads and sends the events.
    Restart();
    Zandor::NativeServices::SetHooks({.isInternetConnected = [] { return true; }});
    // Started without a user so that "3" joins the two loaded events before anything is sent;
    // setting the identifier then sends all three as one batch.
    TrackingManager& again = Tracking(false);
    Record(again, {"3"});
    again.SetZDUID("user-1");
    ASSERT_TRUE(StepUntil([&] { return again.PendingEvents().empty() && !again.IsSendingEvent(); }));
    EXPECT_EQ(Batches(), (std::vector<Batch>{{"1", "2", "3"}}));
    world->Step();
    EXPECT_FALSE(Zandor::Utils::IsSaveFileExist("tracking.bin"));  // an empty queue leaves no file
}

TEST_F(TrackingTest, UnreadableOfflineFileIsLoggedAndReplaced) {
    // Written before the manager starts, since that is when it loads the file; the log capture
    // also has to be in place by then to catch the error.
    std::ofstream(data / "tracking.bin") << "not a record file";
    engine::LogCapture log;
    TrackingManager& t = Tracking(false);
    Record(t, {"x"});
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(Values(t.PendingEvents()), (std::vector<std::string>{"x"}));
    world->Step();
    EXPECT_EQ(Values(Zandor::Utils::LoadFile<std::vector<Zandor::TrackingEvent>>("tracking.bin")),
              (std::vector<std::string>{"x"}));
}

TEST_F(TrackingTest, QueueKeepsTheNewestThreeThousandEvents) {
    TrackingManager& t = Tracking(false);
    // Two events over the limit: "0" and "1" are dropped, leaving "2" to "3001". Without a user
    // nothing is sent, so the limit alone shortens the queue.
    for (int i = 0; i < 3002; ++i)
        t.SendEvent("e", std::to_string(i));
    const auto pending = t.PendingEvents();
    ASSERT_EQ(pending.size(), 3000u);
    EXPECT_EQ(pending.front().value, "2");
    EXPECT_EQ(pending.back().value, "3001");
    // Distinct times, so that the server never takes two of them for one event sent twice.
    for (std::size_t i = 1; i < pending.size(); ++i)
        ASSERT_LT(pending[i - 1].timeInMs, pending[i].timeInMs);
}

TEST_F(TrackingTest, SessionSurvivesShortPausesOnly) {
    Zandor::DateTime now = Zandor::Utils::Now();
    // The clock reads now by reference, so adding to now below is all it takes to lengthen a
    // pause.
    TrackingManager::SetClock([&] { return now; });
    TrackingManager& t = Tracking(false);
    struct Case {
        int pauseSeconds;
        bool renewed;
    };
    // A pause of 60 seconds keeps the session and 61 renews it, so the limit itself still counts
    // as short. The cases share one manager, and each round reads the current identifier first, so
    // the renewal at 61 does not disturb the case after it.
    for (const Case c : {Case{59, false}, Case{61, true}, Case{60, false}}) {
        SCOPED_TRACE(c.pauseSeconds);
        const std::string before = t.SessionId();
        world->NotifyPause(true);
        world->Step();
        now += std::chrono::seconds(c.pauseSeconds);
        world->NotifyPause(false);
        world->Step();
        EXPECT_EQ(t.SessionId() != before, c.renewed);
    }
    // Removes the clock before the local variable it refers to goes out of scope.
    TrackingManager::SetClock(nullptr);
}

TEST_F(TrackingTest, EventsAreMirroredToTheAppEventLogOnceItIsActive) {
    TrackingManager& t = Tracking(false);
    t.SendEvent("before", "1");  // not initialised yet: not mirrored
    bool opened = false;
    t.FBAppActive([&] { opened = true; });
    EXPECT_TRUE(opened);
    EXPECT_EQ(sdk::SocialLogin::ActivationCount(), 1);
    t.SendEvent("a", "1.5");
    t.SendEvent("b", "abc");
    t.SendCrossPromoEvent("c", "");
    const auto& events = sdk::SocialLogin::AppEvents();
    // Three and not four, because "before" was sent too early. Values that are not numbers, such
    // as "abc" or an empty string, are mirrored without a sum.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "a");
    EXPECT_EQ(events[0].valueToSum, 1.5f);
    EXPECT_EQ(events[1].valueToSum, std::nullopt);
    EXPECT_EQ(events[2].valueToSum, std::nullopt);
}

TEST_F(TrackingTest, CrossPromotionQueueUsesItsOwnEndpointAndStaysInMemory) {
    TrackingManager& t = Tracking();
    t.SendCrossPromoEvent("impression_cross_promo", "camp-1");
    world->Step();
    // A frame has ended, which is when the main queue would have written its file.
    EXPECT_FALSE(Zandor::Utils::IsSaveFileExist("tracking.bin"));
    ASSERT_TRUE(StepUntil([&] { return seen.Count("/tracking/xpromo") == 1; }));
    EXPECT_EQ(Batches("/tracking/xpromo"), (std::vector<Batch>{{"camp-1"}}));
    EXPECT_EQ(seen.Count("/tracking/event"), 0u);
}

TEST_F(TrackingTest, ImpressionsAreTriedAtMostThreeTimes) {
    struct Case {
        int status;
        std::size_t attempts;
    };
    // Here 204 is retried like an error, unlike for event batches, which are dropped on it.
    for (const Case c : {Case{200, 1}, Case{500, 3}, Case{204, 3}}) {
        SCOPED_TRACE(c.status);
        Restart();
        // The server and its log outlive Restart(), so attempts are counted from this point in
        // each round.
        const std::size_t before = seen.Count("/tracking/impression");
        Answer([&](const TestHttpServer::Request&) { return TestHttpServer::Response{.status = c.status}; });
        TrackingManager& t = Tracking();
        t.SendImpressionData(std::string(R"({"revenue":0.01})"));
        // The result is not checked here, as too few attempts fail the comparison below; the extra
        // second gives a surplus attempt time to show up.
        StepUntil([&] { return seen.Count("/tracking/impression") - before == c.attempts; });
        StepSeconds(1);
        EXPECT_EQ(seen.Count("/tracking/impression") - before, c.attempts);
    }
}

TEST_F(TrackingTest, WithoutAServerAddressImpressionsAreDroppedWithoutAnError) {
    // Cleared before Tracking() hands info to the manager.
    info->apiURL.clear();
    engine::LogCapture log;
    TrackingManager& t = Tracking();
    t.SendImpressionData(std::string(R"({"revenue":0.01})"));
    t.SendImpressionData(std::string(R"({"revenue":0.02})"));
    StepSeconds(1);
    EXPECT_EQ(seen.Count("/tracking/impression"), 0u);
    EXPECT_FALSE(log.Contains("Send event Error")) << "no request to the bare path";
}

}  // namespace
}  // namespace services_test
