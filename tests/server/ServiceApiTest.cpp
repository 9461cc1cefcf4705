/*
 * Sends HTTP requests to a running server through the shared fixture and checks the status and
 * body of the answers. What the server kept is then read back through its summary and event list,
 * and what it wrote to its log is searched for text that must not be there. The counts compared
 * are exact totals, so the tests depend on starting with an empty database. Two tests send from
 * several threads at once, and the last one locks the database file from outside to make a write
 * fail.
 */
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "tests/server/ServerFixture.h"

namespace BoltfallServer::test {
namespace {

using Api = ServerFixture;

// Wall-clock time, because it is compared with the arrival times the server stores and used to
// find the current day. A steady clock has no fixed starting date.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Every JSON call, with a body it accepts.
const std::vector<std::pair<std::string, Json>>& JsonCalls() {
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid. The totals in the token test follow from this list: one authentication, two batches
    // (events and cross-promotion) and one push registration.
    static const std::vector<std::pair<std::string, Json>> calls = {
        {"player/auth/v2", Json{{"zdUid", "u1"}}},
        {"tracking/event", ServerFixture::Batch("u1", {ServerFixture::Event("open", 1000)})},
        {"tracking/xpromo",
         ServerFixture::Batch("u1", {ServerFixture::Event("impression_cross_promo", 1000)})},
        {"tracking/impression", Json{{"timestamp", 1000.0}, {"userId", "u1"}}},
        {"rc/config", Json{{"zdUid", "u1"}, {"buildNumber", 3}}},
        {"rc/build", Json{{"bundleId", "b"}, {"platform", "android"}}},
        {"player/promo/fetch/v2", Json{{"zdUid", "u1"}}},
        {"player/push/registration", Json{{"token", "t"}, {"zdUid", "u1"}}},
    };
    return calls;
}

// Each call is tried with four wrong tokens and then with the right one. The final 200 shows that
// the body was acceptable, so the earlier 401 answers were due to the token alone.
TEST_F(Api, EveryCallChecksTheTokenAndStoresNothingWithoutIt) {
    for (const auto& [path, body] : JsonCalls()) {
        // An empty token, an unrelated one, the right one with a character too many, and the right
        // one without its first character. The last two would pass a comparison that looks at just
        // the start or the end.
        for (const std::string& token :
             {std::string(), std::string("guess-7f3a"), TOKEN + "x", TOKEN.substr(1)}) {
            auto res = Post(path, body.dump(), token);
            ASSERT_TRUE(res) << path;
            EXPECT_EQ(res->status, 401) << path << " with token '" << token << "'";
            EXPECT_NE(res->body.find("Zandor-Token"), std::string::npos) << res->body;
        }
        auto res = Post(path, body.dump());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << path << ": " << res->body;
    }
    // Had the refused attempts been stored, authRequests would be 5 here instead of 1.
    const Json s = Summary();
    EXPECT_EQ(s["authRequests"], 1);
    EXPECT_EQ(s["batches"], 2);
    EXPECT_EQ(s["pushRequests"], 1);
    // The log says what was refused, never which token was tried nor the right one.
    EXPECT_TRUE(log_.Contains("401"));
    for (const auto& line : log_.Lines()) {
        EXPECT_EQ(line.find("guess-7f3a"), std::string::npos) << line;
        // The token without its first character is part of the full token and of the one with "x"
        // added, so this one search covers three of the tokens sent.
        EXPECT_EQ(line.find(TOKEN.substr(1)), std::string::npos) << line;
    }
}

TEST_F(Api, MalformedAndOversizedBodiesAreRefusedWithAReason) {
    struct Case {
        std::string body, contentType;
        int status;
        std::string reason;
    };
    // Twenty levels of well-formed JSON. It is also an array and not an object, so the expected
    // reason shows that depth is reported ahead of the wrong type.
    const std::string nested = std::string(20, '[') + std::string(20, ']');
    // Apart from the fault under test the later bodies are acceptable: the text/plain one is a
    // good request, and the large one is 70 KiB of blanks before a valid "{}", so size alone
    // refuses it. 1e999999 is written correctly but is too large for a double.
    const std::vector<Case> cases = {
        {"{\"zdUid\": \"u1\"", "application/json", 400, "malformed JSON"},
        {"", "application/json", 400, "malformed JSON"},
        {"\xff\xfe{}", "application/json", 400, "malformed JSON"},
        {"[1,2]", "application/json", 400, "must be a JSON object"},
        {nested, "application/json", 400, "nested deeper"},
        {"{\"n\": 1e999999}", "application/json", 400, "JSON"},
        {"{\"zdUid\": \"u1\"}", "text/plain", 415, "application/json"},
        {std::string(70 * 1024, ' ') + "{}", "application/json", 413, "too large"},
    };
    for (const auto& c : cases) {
        auto res = Post("player/auth/v2", c.body, TOKEN, c.contentType);
        // The body is cut to 40 characters in messages, since one of them is 70 KiB long.
        ASSERT_TRUE(res) << c.body.substr(0, 40);
        EXPECT_EQ(res->status, c.status) << c.body.substr(0, 40);
        EXPECT_NE(res->body.find(c.reason), std::string::npos) << res->body;
    }
    // A JSON type with a character set is still JSON.
    auto res = Post("player/auth/v2", R"({"zdUid": "u1"})", TOKEN, "application/json; charset=utf-8");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(Api, BatchFieldsAreCheckedAndTheReasonNamesTheKey) {
    const Json good = Event("open", 1000);
    // Puts an intact event first and the changed one second, so the reason must name
    // subMessages[1]. A server that reported a fixed index 0 would fail.
    auto with = [&](const char* key, Json value) {
        Json e = good;
        e[key] = std::move(value);
        return Batch("u1", {good, e});
    };
    struct Case {
        Json body;
        std::string reason;
    };
    // One event above the limit. The empty batch among the cases tests the lower end, and both
    // must give the same reason.
    std::vector<Json> tooMany(MAX_EVENTS_PER_BATCH + 1, good);
    Json noUser = Batch("u1", {good});
    noUser.erase("zdUid");
    Json notArray = Batch("u1", {good});
    notArray["subMessages"] = "open";
    // The time cases differ in kind: a string and 1.5 are not whole numbers, -1 is whole but
    // negative, and 18446744073709551615 is 2^64 - 1, a whole number too large for a signed 64-bit
    // integer.
    const std::vector<Case> cases = {
        {noUser, "zdUid is required"},
        {Batch("", {good}), "zdUid must not be empty"},
        {notArray, "subMessages must be an array"},
        {Batch("u1", {}), "subMessages must hold 1 to"},
        {Batch("u1", tooMany), "subMessages must hold 1 to"},
        {Batch("u1", {good, Json("open")}), "subMessages[1] must be a JSON object"},
        {with("eventName", ""), "subMessages[1].eventName must not be empty"},
        {with("eventName", 7), "subMessages[1].eventName must be a string"},
        {with("timeInMs", "1000"), "subMessages[1].timeInMs must be a whole number"},
        {with("timeInMs", 1.5), "subMessages[1].timeInMs must be a whole number"},
        {with("timeInMs", -1), "subMessages[1].timeInMs must not be negative"},
        {with("timeInMs", Json::parse("18446744073709551615")), "subMessages[1].timeInMs is out of range"},
        {with("value", std::string(2000, 'v')), "subMessages[1].value is longer than"},
    };
    for (const auto& c : cases) {
        auto res = Post("tracking/event", c.body.dump());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << c.reason;
        EXPECT_NE(res->body.find(c.reason), std::string::npos)
            << "expected '" << c.reason << "' in " << res->body;
    }
    // A refused batch stores none of its events, also not the good ones before the fault.
    EXPECT_EQ(Summary()["events"], 0);
    // Absent and null optional strings read as empty, as the game writes them.
    Json sparse = Batch("u1", {Json{{"eventName", "open"}, {"timeInMs", 5}, {"value", nullptr}}});
    // The event leaves out its level and session and has a null value, and it still counts as
    // stored.
    EXPECT_EQ(PostOk("tracking/event", sparse)["stored"], 1);
}

TEST_F(Api, SqlLookingAndUnusualTextIsStoredVerbatim) {
    // Quotes, comment marks and LIKE wildcards would change a statement built by joining strings.
    // The last text has a zero byte inside, so its length of 10 is given; without it the string
    // would end after "nul".
    const std::vector<std::string> texts = {
        "'; DROP TABLE events; --",
        "\" OR 1=1 --",
        "Robert'); DELETE FROM batches WHERE ('1'='1",
        "%_\\ LIKE '%'",
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x9C\x93 \xF0\x9F\x8E\xAE",
        std::string("nul\0inside", 10),
    };
    // Pasted into a query between quotes, this name would make the condition true for other users'
    // rows as well.
    const std::string user = "' OR '1'='1";
    std::vector<Json> events;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The text goes into the name, session, value and level together. The times rise by one
        // from 1000, so the stored order can be compared index by index.
        events.push_back(Event(texts[i], 1000 + static_cast<std::int64_t>(i), texts[i], texts[i], texts[i]));
    }
    // An event of somebody else, there to be returned by mistake if the user filter were bypassed.
    PostOk("tracking/event", Batch("other-user", {Event("open", 1)}));
    EXPECT_EQ(PostOk("tracking/event", Batch(user, events))["stored"], static_cast<int>(texts.size()));

    const Json stored = AdminEvents(user);
    // Must stop the test on a mismatch, because the loop below indexes `stored` by the size of
    // `texts`.
    ASSERT_EQ(stored.size(), texts.size()) << "the user filter must not match other users";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(stored[i]["zdUid"], user);
        EXPECT_EQ(stored[i]["eventName"], texts[i]);
        EXPECT_EQ(stored[i]["value"], texts[i]);
        EXPECT_EQ(stored[i]["level"], texts[i]);
        EXPECT_EQ(stored[i]["id"], texts[i]);
    }
    // The one added is the event of "other-user", which also shows that no statement hidden in the
    // texts deleted it.
    EXPECT_EQ(Summary()["events"], static_cast<int>(texts.size()) + 1);
}

TEST_F(Api, ResentEventsAreStoredOnceAndEveryBatchIsKept) {
    const std::vector<Json> five = {Event("a", 1), Event("b", 2), Event("c", 3), Event("d", 4),
                                    Event("e", 5)};
    // Taken before the first request, to serve as the lower bound for the arrival times checked at
    // the end.
    const std::int64_t before = NowMs();
    const Json first = PostOk("tracking/event", Batch("u1", five));
    // "received" counts the events sent and "stored" those that were new, so the two differ once
    // events are sent again.
    EXPECT_EQ(first["received"], 5);
    EXPECT_EQ(first["stored"], 5);

    struct Case {
        std::string what;
        Json batch;
        int stored;
    };
    // Each case is sent after the first batch; the key is user, session, time, name, value, level.
    const std::vector<Case> cases = {
        {"the same batch again", Batch("u1", five), 0},
        {"three old events and two new ones",
         Batch("u1", {five[2], five[3], five[4], Event("f", 6), Event("g", 7)}), 2},
        {"the same events from another user", Batch("u2", five), 5},
        {"the same name and time in another session", Batch("u1", {Event("a", 1, "s2")}), 1},
        {"another value", Batch("u1", {Event("a", 1, "s1", "v")}), 1},
        {"another level", Batch("u1", {Event("a", 1, "s1", "", "3")}), 1},
        {"another time", Batch("u1", {Event("a", 9)}), 1},
        {"an event twice within one batch", Batch("u1", {Event("h", 8), Event("h", 8)}), 1},
    };
    // Running total for the ordinary event stream. It starts with the first batch's 5, and the
    // cases add 0 + 2 + 5 + 1 + 1 + 1 + 1 + 1 = 12, which makes 17.
    int expected = 5;
    for (const auto& c : cases) {
        EXPECT_EQ(PostOk("tracking/event", c.batch)["stored"], c.stored) << c.what;
        expected += c.stored;
    }
    // The cross-promotion stream is apart: the same event there is its own.
    EXPECT_EQ(PostOk("tracking/xpromo", Batch("u1", {five[0]}))["stored"], 1);

    const Json s = Summary();
    // The cross-promotion event stored just before is not part of this number.
    EXPECT_EQ(s["events"], expected);
    // The two extra batches are the first one and the cross-promotion one. The batch that stored
    // nothing new is counted too.
    EXPECT_EQ(s["batches"], 2 + static_cast<int>(cases.size()));
    // Five from the repeated batch, three old events in the mixed one, and one from the event sent
    // twice within a batch.
    EXPECT_EQ(s["duplicateEvents"], 5 + 3 + 1);

    // Each stored event keeps the batch it first came in and its arrival time, in arrival order.
    const Json stored = AdminEvents("u1");
    // User u1 has more events than these five from the later cases. The first five are enough
    // here, and the size is checked before they are indexed.
    ASSERT_GE(stored.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stored[i]["eventName"], five[i]["eventName"]);
        // These events were sent again in later batches, so an overwritten row would show another
        // batch number.
        EXPECT_EQ(stored[i]["batchId"], first["batchId"]);
        EXPECT_GE(stored[i]["arrivalMs"].get<std::int64_t>(), before);
        EXPECT_LE(stored[i]["arrivalMs"].get<std::int64_t>(), NowMs());
    }
}

TEST_F(Api, ConcurrentClientsLoseNoEvents) {
    constexpr int CLIENTS = 8, BATCHES = 20;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int c = 0; c < CLIENTS; ++c) {
        // The client number is captured by value because the loop changes it while the threads
        // run. Every thread has a client of its own, so the requests do not queue behind one
        // shared connection.
        threads.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", server_->Port());
            cli.set_read_timeout(30);
            for (int b = 0; b < BATCHES; ++b) {
                std::vector<Json> events;
                // Times run on from batch to batch: batch 0 has 0 to 4, batch 1 has 5 to 9. No
                // event of a user repeats another, so none may be dropped as a duplicate.
                for (int e = 0; e < 5; ++e)
                    events.push_back(Event("e", b * 5 + e));
                auto res = cli.Post("/tracking/event", {{"Zandor-Token", TOKEN}},
                                    Batch("user" + std::to_string(c), events).dump(), "application/json");
                // Failures are counted instead of asserted, because a fatal assertion in a thread
                // would end just that thread's function.
                if (!res || res->status != 200) ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // 8 clients with 20 batches of 5 events make 800.
    EXPECT_EQ(Summary()["events"], CLIENTS * BATCHES * 5);
}

TEST_F(Api, TheSameBatchSentByManyAtOnceIsStoredOnce) {
    // A client whose first attempt is still in flight sends the batch again; both may land in one
    // commit.
    constexpr int SENDERS = 8;
    std::vector<Json> five;
    for (int e = 0; e < 5; ++e)
        five.push_back(Event("e", e));
    // Serialized once, so the senders post exactly the same bytes.
    const std::string body = Batch("u1", five).dump();
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::vector<int> stored;
    for (int c = 0; c < SENDERS; ++c) {
        threads.emplace_back([&] {
            httplib::Client cli("127.0.0.1", server_->Port());
            cli.set_read_timeout(30);
            auto res = cli.Post("/tracking/event", {{"Zandor-Token", TOKEN}}, body, "application/json");
            // Guards the vector shared by the threads. It is taken after the request has returned;
            // taken earlier, it would make the senders go one after another and spoil the test.
            std::lock_guard lock(mutex);
            // A failed request is noted as -1, a value that is not among the expected ones, so the
            // comparison below fails.
            stored.push_back(res && res->status == 200 ? Json::parse(res->body)["stored"].get<int>() : -1);
        });
    }
    for (auto& t : threads)
        t.join();
    // Which sender stores the events is left to chance. Sorting brings the result to seven zeros
    // followed by one 5, whoever was first.
    std::sort(stored.begin(), stored.end());
    std::vector<int> expected(SENDERS, 0);
    expected.back() = 5;
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(Summary()["events"], 5);
    // The seven batches that added no event are still recorded as batches.
    EXPECT_EQ(Summary()["batches"], SENDERS);
}

TEST_F(Api, AuthenticationAnswersTheIdentifierAndCountsEachAnnouncement) {
    Json info = {{"advertisingId", ""},   {"developerDeviceId", "d"}, {"bundleId", "com.boltfall.game"},
                 {"platform", "Android"}, {"country", "FR"},          {"device", "desktop"},
                 {"osVersion", "Linux"},  {"zdUid", "abc-123"},       {"facebookId", ""}};
    for (int i = 0; i < 3; ++i) {
        auto res = Post("player/auth/v2", info.dump());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        // The game strips braces and quotes and splits at the colon: "zduid", then the id.
        EXPECT_EQ(res->body, R"({"zduid":"abc-123"})");
    }
    // Three announcements of one identifier make one player but three requests.
    const Json s = Summary();
    EXPECT_EQ(s["players"], 1);
    EXPECT_EQ(s["authRequests"], 3);
    // Without an identifier the call is refused; the server does not invent one.
    info.erase("zdUid");
    auto res = Post("player/auth/v2", info.dump());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
}

TEST_F(Api, ConfigurationAddressServesTheFileDirectlyAndThroughTheProxy) {
    const Json answer = PostOk(
        "rc/config", {{"bundleId", "b"}, {"zdUid", "u1"}, {"platform", "Android"}, {"buildNumber", 57}});
    const std::string address = answer["message"];
    // rfind with position 0 tests whether the address begins with the server's own config path.
    ASSERT_EQ(address.rfind(server_->BaseUrl() + "config/", 0), 0u) << address;

    // Get() takes a path relative to the base address, so the base is cut off first.
    auto direct = Get(address.substr(server_->BaseUrl().size()));
    ASSERT_TRUE(direct);
    ASSERT_EQ(direct->status, 200);
    const Json config = Json::parse(direct->body);
    EXPECT_EQ(config["cfgId"], "server-sample-1");
    EXPECT_FALSE(config["levelsData"].empty());

    auto proxied = Get("game/proxy?link=" + address);
    ASSERT_TRUE(proxied);
    EXPECT_EQ(proxied->status, 200);
    EXPECT_EQ(proxied->body, direct->body);

    // The proxy relays nothing but this server's own files.
    for (const std::string& link :
         {std::string("http://example.com/x.json"), server_->BaseUrl() + "admin/summary",
          server_->BaseUrl() + "config/../admin/summary", std::string("")}) {
        // Encoded, so that the whole link, with its dots and slashes, reaches the proxy as one
        // parameter value. The link with ".." begins with the permitted config path, so comparing
        // the beginning would not be enough to refuse it.
        auto res = Get("game/proxy?link=" + UrlEncode(link));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403) << link;
    }
    // Counts the one rc/config call; downloading the file directly or through the proxy adds
    // nothing.
    EXPECT_EQ(Summary()["configRequests"], 1);
}

TEST_F(Api, StoreVersionIsTheConfiguredBuild) {
    auto options = DefaultOptions();
    options.storeBuild = "58";
    // The build is an option given at start, so the server has to be started with it before the
    // question is sent. The answer carries it as a string.
    Start(options);
    EXPECT_EQ(PostOk("rc/build", {{"bundleId", "b"}, {"platform", "android"}})["message"], "58");
}

TEST_F(Api, CampaignsCarryPicturesAndPingAddressesThatAreRecorded) {
    // The space and the ampersand in the player name would break the query of a ping link if they
    // were not encoded when the link is built.
    const Json campaigns =
        PostOk("player/promo/fetch/v2", {{"zdUid", "player 1&x"}, {"platform", "Android"}});
    ASSERT_TRUE(campaigns.is_array());
    ASSERT_EQ(campaigns.size(), 3u);
    // Compared in the order in which the answer lists them, so the Json type has to keep that
    // order. One that sorts its keys would put "appId" first and fail.
    const std::vector<std::string> keys = {"imageLink",  "clickedLink", "name",  "impressionLink",
                                           "campaignId", "bundleId",    "appId", "resolution"};
    const std::string base = server_->BaseUrl();
    for (const Json& c : campaigns) {
        std::vector<std::string> order;
        for (const auto& [k, v] : c.items())
            order.push_back(k);
        EXPECT_EQ(order, keys);
        auto picture = Get(c["imageLink"].get<std::string>().substr(base.size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
        // A PNG file starts with one non-text byte followed by these three letters, hence the
        // start at 1.
        EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    }
    // The first campaign is shown twice and tapped once.
    for (const char* link : {"impressionLink", "impressionLink", "clickedLink"}) {
        auto res = Get(campaigns[0][link].get<std::string>().substr(base.size()));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    // A campaign that does not exist is refused, and promoClicks staying at 1 below shows that it
    // was not counted.
    auto unknown = Get("promo/click?campaignId=nope&zdUid=u1");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    const Json s = Summary();
    EXPECT_EQ(s["promoImpressions"], 2);
    EXPECT_EQ(s["promoClicks"], 1);
}

TEST_F(Api, RepeatedPushRegistrationAndImpressionCountOnce) {
    const Json push = {
        {"token", "tok-1"}, {"platform", "FCM"}, {"zdUid", "u1"}, {"bundleId", "b"}, {"country", ""}};
    // The second, identical registration is accepted as well, but "new" tells that nothing was
    // added. Both are counted in pushRequests.
    EXPECT_EQ(PostOk("player/push/registration", push)["new"], true);
    EXPECT_EQ(PostOk("player/push/registration", push)["new"], false);
    const Json impression = {{"adUnitId", "unit"},
                             {"adUnit", "BANNER"},
                             {"revenue", 0.002},
                             {"timestamp", 1766500000123.0},
                             {"userId", "u1"}};
    // The same impression sent twice must add up to one, or its revenue would be counted double.
    EXPECT_EQ(PostOk("tracking/impression", impression)["stored"], true);
    EXPECT_EQ(PostOk("tracking/impression", impression)["stored"], false);
    const Json s = Summary();
    EXPECT_EQ(s["pushRegistrations"], 1);
    EXPECT_EQ(s["pushRequests"], 2);
    EXPECT_EQ(s["adImpressions"], 1);
}

// "MM-DD" of a time, as the chart labels its days.
std::string DayLabel(std::int64_t ms) {
    // time_t counts seconds, so the milliseconds are dropped.
    const std::time_t t = ms / 1000;
    std::tm tm{};
    // UTC and not local time, because the test cuts its days at multiples of 86400000 ms since the
    // epoch, which are UTC midnights.
    gmtime_r(&t, &tm);
    char buf[8];
    std::strftime(buf, sizeof buf, "%m-%d", &tm);
    return buf;
}

TEST_F(Api, DashboardShowsTheFunnelAndEscapesClientText) {
    // Three players start level 1 yesterday, two complete it and start level 2, one completes
    // that today. One player's clock is a century ahead.
    const std::int64_t dayMs = 86400000;
    // Whole-number division drops the time of day, so `today` is the last UTC midnight and
    // `yesterday` the one before.
    const std::int64_t today = NowMs() / dayMs * dayMs, yesterday = today - dayMs;
    // Player 0 completes both levels, player 1 completes level 1 and starts level 2, and player 2
    // just starts level 1. That gives 2 of 3, or 67%, for level 1 and 1 of 2, or 50%, for level 2.
    for (int p = 0; p < 3; ++p) {
        std::vector<Json> events = {
            Event("level_attempts_1", yesterday + p, "s", "<script>alert(1)</script>")};
        if (p < 2) {
            events.push_back(Event("completed_level_1", yesterday + 10 + p, "s", "Level1"));
            events.push_back(Event("level_attempts_2", yesterday + 20 + p, "s", "Level2"));
        }
        // Placed exactly at midnight, the earliest moment of today, so it is not in the future
        // whenever the test runs.
        if (p < 1) events.push_back(Event("completed_level_2", today, "s", "Level2"));
        if (p == 2) events.push_back(Event("open", today + 100 * 365 * dayMs, "s"));
        PostOk("tracking/event", Batch("player" + std::to_string(p), events));
    }
    auto res = Get("dashboard");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const std::string& html = res->body;
    for (const std::string& fragment :
         {std::string("Level funnel"), std::string("Events per day"), std::string("<svg"),
          std::string("2 / 3  (67%)"), std::string("1 / 2  (50%)"), ">" + DayLabel(yesterday) + "<",
          ">" + DayLabel(today) + "<", std::string("&lt;script&gt;")}) {
        EXPECT_NE(html.find(fragment), std::string::npos) << fragment;
    }
    // The escaped form was found above; here the raw tag must be missing from the whole page.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    std::size_t bars = 0;
    // Counts bars by the end of their tooltip text, moving one character past each match so that
    // the same one is not found again.
    for (auto at = html.find("events</title>"); at != std::string::npos;
         at = html.find("events</title>", at + 1)) {
        ++bars;
    }
    EXPECT_EQ(bars, 2u) << "yesterday and today; the day a century ahead is left out";
}

TEST_F(Api, ClientTextInTheLogCannotStartALineOfItsOwn) {
    // %0A and %0D decode to a line feed and a carriage return. Written to the log unchanged, the
    // rest of the path would look like a message from the server itself.
    auto res = Get("x%0Aboltfall-server:%20stopped%0D");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // Makes sure that the request was logged, as the loop below would prove nothing on an empty
    // log.
    ASSERT_TRUE(log_.Contains("404"));
    for (const auto& line : log_.Lines()) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

// The event list and the summary show what players sent, so they are refused when asked for
// without a token.
TEST_F(Api, AdminCallsNeedTheToken) {
    for (const char* path : {"admin/events", "admin/summary"}) {
        auto res = Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << path;
    }
}

}  // namespace
}  // namespace BoltfallServer::test

namespace BoltfallServer::test {
namespace {

TEST_F(Api, ADatabaseThatCannotWriteAnswers500SoTheClientSendsAgain) {
    // Another process holds the write lock longer than the server waits for it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "server.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything. A plain BEGIN
    // would take no lock until the first statement.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Json batch = Batch("u1", {Event("open", 1), Event("level_attempts_1", 2)});
    // Returns after the server has given up waiting for the lock. The result is checked later, so
    // that a failing assertion cannot leave the test with the lock still held.
    auto refused = Post("tracking/event", batch.dump());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);
    EXPECT_TRUE(log_.Contains("500"));
    // Both events count as new, which shows that the refused attempt left nothing behind. Had one
    // been kept, it would be dropped here as a duplicate.
    EXPECT_EQ(PostOk("tracking/event", batch)["stored"], 2);
    EXPECT_EQ(Summary()["events"], 2);
}

}  // namespace
}  // namespace BoltfallServer::test
