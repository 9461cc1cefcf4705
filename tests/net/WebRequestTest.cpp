/*
 * Runs web requests against the loopback HTTP server and against files in a temporary packaged
 * folder, and checks how each one ends. The path of a URL selects a server behaviour in Route; the
 * test sets limits on the request and then either steps a world's frames until a waiting routine
 * resumes, or uses the blocking call. The server's handler runs on other threads and keeps the
 * latest request in `last`, so tests take `mutex` before they read it.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/storage/Paths.h"
#include "tests/net/TestHttpServer.h"
#include "tests/storage/TempDir.h"
#include "tests/support/WaitFor.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using Response = TestHttpServer::Response;

// Resumes a routine when a request ends, as game code waits for its requests.
class Waiter : public Component {
  public:
    bool resumed = false;
    // Starts as InProgress, so a routine that was never resumed cannot be mistaken for a finished
    // request.
    WebResult seen = WebResult::InProgress;
    // The operation is taken by value, so the suspended routine holds a reference of its own. The
    // result is read after the wait, which shows whether it is already final when the routine
    // resumes.
    Routine Wait(std::shared_ptr<WebRequestOperation> op) {
        co_await Await(op);
        resumed = true;
        seen = op->webRequest().result();
    }
};

class WebRequestTest : public ::testing::Test {
  protected:
    // The handler runs on a connection thread, hence the lock around the copy into `last`. Route
    // uses no fixture state and runs outside the lock.
    WebRequestTest()
        : server([this](const TestHttpServer::Request& r) {
              {
                  std::lock_guard lock(mutex);
                  last = r;
              }
              return Route(r);
          }) {}

    void SetUp() override {
        Log::SetEcho(false);
        setenv("no_proxy", "127.0.0.1,localhost", 1);  // never route loopback tests through a proxy
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        // `data.bin` holds four bytes and starts with a zero, so its length is given explicitly; a
        // plain C string would end at once. `secret.txt` lies beside the packaged folder, for the
        // case that tries to climb out of it.
        fs::create_directories(assets.path() / "Packaged" / "Config");
        std::ofstream(assets.path() / "Packaged" / "Config" / "data.bin", std::ios::binary)
            << std::string("\x00\x01zz", 4);
        std::ofstream(assets.path() / "Packaged" / "empty.txt");
        std::ofstream(assets.path() / "secret.txt") << "secret";
        Paths::SetAssetsPath(assets.path().string());
    }
    void TearDown() override {
        Paths::SetAssetsPath("");
        Log::SetEcho(true);
    }

    static Response Reply(std::string body, int status = 200, std::string reason = "OK") {
        Response r;
        r.status = status;
        r.reason = std::move(reason);
        r.body = std::move(body);
        return r;
    }

    // Turns a path into an answer. A path that matches nothing keeps the initial 404 with an empty
    // body.
    static Response Route(const TestHttpServer::Request& r) {
        const std::string& p = r.path;
        // Reads the number after a prefix of the given length: "/big/1001" with 5 gives 1001.
        // Without digits atoi gives 0.
        auto number = [&](std::size_t prefix) {
            return static_cast<std::size_t>(std::atoi(p.c_str() + prefix));
        };
        Response out = Reply("", 404, "Not Found");
        if (p == "/hello") out = Reply("hello world");
        if (p == "/missing") out = Reply("no such page", 404, "Not Found");
        if (p == "/fail") out = Reply("oops", 500, "Internal Server Error");
        // The three-second delay outlasts the one-second time-out used with it, and leaves time to
        // abort a request in flight.
        if (p == "/slow") {
            out = Reply("late");
            out.delayMs = 3000;
        }
        if (p == "/silent") out.silent = true;
        // The headers drip too, so the answer is 98 bytes long, 58 of them before the body, and
        // takes about 9.8 s. That is roughly 10 bytes per second, far below a stall limit of 1000.
        if (p == "/drip") {
            out = Reply(std::string(40, 'd'));
            out.dripMs = 100;
        }
        if (p == "/cut") {
            out = Reply(std::string(5000, 'c'));
            out.cutAfter = 1000;
        }
        // The first chunk is valid, so the transfer gets going before "zz", which is not a
        // hexadecimal size, turns up.
        if (p == "/badchunks")
            out.raw =
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                "5\r\nhello\r\nzz\r\nnot a size\r\n0\r\n\r\n";
        // "ff" promises 255 bytes, but only 16 follow before the connection closes.
        if (p == "/shortchunk")
            out.raw =
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                "ff\r\nonly a few bytes";
        if (p == "/pause") {
            out = Reply("after a while");
            out.delayMs = 300;
        }
        // This path announces its length, while "/stream/" below sends chunks without one.
        // Together they test the size cap with the total known up front and with the total
        // discovered while reading.
        if (p.rfind("/big/", 0) == 0) out = Reply(std::string(number(5), 'b'));
        if (p.rfind("/stream/", 0) == 0) {
            out = Reply(std::string(number(8), 's'));
            out.chunked = true;
        }
        // Each hop lowers the number by one: /redirect/3 leads to 2, 1 and 0, and "arrived" comes
        // after three redirects.
        if (p.rfind("/redirect/", 0) == 0) {
            const std::size_t left = number(10);
            out = left == 0 ? Reply("arrived") : Reply("moved", 302, "Found");
            if (left > 0) out.headers = {{"Location", "/redirect/" + std::to_string(left - 1)}};
        }
        if (p == "/tofile") {
            out = Reply("", 302, "Found");
            out.headers = {{"Location", "file:///etc/passwd"}};
        }
        // Returns the method and the body as text, so a test can compare what was sent from both
        // ends.
        if (p == "/echo") {
            out = Reply(r.method + " " + r.body);
            out.headers = {{"X-Reply", "yes"}};
        }
        return out;
    }

    // Sends through a world's frame loop and steps frames (with a little real time between them)
    // until the request ends. Answers the number of frames it took.
    int Run(const std::shared_ptr<WebRequest>& request) {
        // The world has to exist before Send, which fails at once when there is none.
        World world;
        auto* waiter = world.CreateObject("waiter")->AddComponent<Waiter>();
        auto op = request->Send();
        waiter->StartRoutine(waiter->Wait(op));
        int frames = 0;
        // The outcome of the wait is not looked at here; the expectations after it show whether
        // the routine resumed.
        test::WaitUntil([&] { return waiter->resumed; },
                        [&] {
                            world.Step();
                            ++frames;
                        });
        EXPECT_TRUE(op->IsDone());
        EXPECT_TRUE(waiter->resumed);
        EXPECT_EQ(waiter->seen, request->result());
        return frames;
    }

    // Appends the rest to the folder's URL unchanged, so a "/.." in it reaches the request as
    // written.
    std::string Packaged(const std::string& rest) const {
        return Paths::FileUrlFromPath((assets.path() / "Packaged").string()) + rest;
    }

    TempDir assets;
    std::mutex mutex;
    TestHttpServer::Request last;
    // Declared last, so it is built after `mutex` and `last` and destroyed before them; its
    // destructor joins the threads that use both.
    TestHttpServer server;
};

// Covers each way a request can end, one table row at a time: web answers, failed connections,
// size caps, redirects and packaged files.
TEST_F(WebRequestTest, ResultsCodesAndBodies) {
    struct Case {
        const char* name;
        std::string url;
        int timeout;
        int redirects;
        std::size_t maxBytes;
        WebResult result;
        // Stays -1 when the request ends without an accepted response. A redirect that is not
        // followed leaves its own 302 here.
        long code;
        const char* error;  // fragment; "" = no error text
        std::string body;
    };
    const std::size_t big = WebRequest::kDefaultMaxResponseBytes;
    // Nothing listens on this port, so the connection is refused straight away instead of running
    // into a time-out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/";
    // The redirect rows sit on the boundary: /redirect/3 needs three hops, so a limit of 3
    // succeeds and 2 fails. The size rows do the same around a cap of 1000 bytes, with 1000
    // accepted and 1001 refused.
    const Case cases[] = {
        {"success", server.Url("/hello"), 5, 10, big, WebResult::Success, 200, "", "hello world"},
        {"404 keeps its body", server.Url("/missing"), 5, 10, big, WebResult::ProtocolError, 404,
         "HTTP/1.1 404 Not Found", "no such page"},
        {"500", server.Url("/fail"), 5, 10, big, WebResult::ProtocolError, 500, "500", "oops"},
        {"connection refused", refused, 5, 10, big, WebResult::ConnectionError, -1,
         "Cannot connect to destination host", ""},
        {"TLS handshake with a plain server", "https://127.0.0.1:" + std::to_string(server.port()) + "/hello",
         5, 10, big, WebResult::ConnectionError, -1, "SSL", ""},
        {"time-out", server.Url("/slow"), 1, 10, big, WebResult::ConnectionError, -1, "Request timeout", ""},
        {"body at the cap", server.Url("/big/1000"), 5, 10, 1000, WebResult::Success, 200, "",
         std::string(1000, 'b')},
        {"announced body over the cap", server.Url("/big/1001"), 5, 10, 1000, WebResult::DataProcessingError,
         200, "exceeds the limit of 1000 bytes", ""},
        {"streamed body over the cap", server.Url("/stream/5000"), 5, 10, 1000,
         WebResult::DataProcessingError, 200, "exceeds the limit", ""},
        {"redirects within the limit", server.Url("/redirect/3"), 5, 3, big, WebResult::Success, 200, "",
         "arrived"},
        {"redirects over the limit", server.Url("/redirect/3"), 5, 2, big, WebResult::ConnectionError, 302,
         "Redirect limit exceeded", ""},
        {"no redirects allowed", server.Url("/redirect/1"), 5, 0, big, WebResult::ConnectionError, 302,
         "Redirect limit exceeded", ""},
        {"redirect to a file address", server.Url("/tofile"), 5, 10, big, WebResult::ConnectionError, 302,
         "Unsupported protocol", ""},
        {"other scheme", "ftp://127.0.0.1/x", 5, 10, big, WebResult::ConnectionError, -1,
         "Unsupported protocol", ""},
        {"packaged file", Packaged("/Config/data.bin"), 0, 10, big, WebResult::Success, 200, "",
         std::string("\x00\x01zz", 4)},
        {"empty packaged file", Packaged("/empty.txt"), 0, 10, big, WebResult::Success, 200, "", ""},
        {"missing packaged file", Packaged("/Config/none.bin"), 0, 10, big, WebResult::ConnectionError, -1,
         "No such file", ""},
        {"packaged folder", Packaged("/Config"), 0, 10, big, WebResult::ConnectionError, -1, "not a file",
         ""},
        {"packaged file over the cap", Packaged("/Config/data.bin"), 0, 10, 3, WebResult::DataProcessingError,
         -1, "exceeds", ""},
        {"file address climbing out", Packaged("/../secret.txt"), 0, 10, big, WebResult::ConnectionError, -1,
         "refused", ""},
        {"file address elsewhere", "file:///etc/passwd", 0, 10, big, WebResult::ConnectionError, -1,
         "refused", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Create(c.url);
        // Before anything is sent there is no response code yet, which reads as -1.
        EXPECT_EQ(request->responseCode(), -1);
        request->SetTimeout(c.timeout);
        request->SetRedirectLimit(c.redirects);
        request->SetMaxResponseBytes(c.maxBytes);
        Run(request);
        EXPECT_EQ(request->result(), c.result) << ToString(request->result()) << ": " << request->error();
        EXPECT_EQ(request->responseCode(), c.code);
        // An empty fragment is a check of its own: the error text then has to be empty, not merely
        // unexamined.
        if (*c.error)
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        else
            EXPECT_EQ(request->error(), "");
        // After a processing error the body is not compared, so the empty bodies in those rows
        // make no statement about it.
        if (c.result != WebResult::DataProcessingError) {
            EXPECT_EQ(request->text(), c.body);
            EXPECT_EQ(request->data().size(), c.body.size());
        }
    }
}

// A server that drips, never answers, hangs up in the middle or garbles its chunks ends the
// request with a connection error within seconds, never with success and never by waiting for ever.
TEST_F(WebRequestTest, MisbehavingServersEndTheRequest) {
    struct Case {
        const char* name;
        const char* path;
        int timeout;     // 0: the default total limit
        int stallBytes;  // per second, over one second; 0: the default stall limit
        const char* error;
    };
    const Case cases[] = {
        {"dripping server", "/drip", 0, 1000, "Transfer stalled: fewer than 1000 bytes per second for 1 s"},
        {"silent server, stall limit", "/silent", 0, 1000, "Transfer stalled"},
        {"silent server, total limit", "/silent", 1, 0, "Request timeout"},
        {"closed in the middle of the body", "/cut", 0, 0, "transfer closed"},
        {"malformed chunk size", "/badchunks", 0, 0, "chunked-encoding"},
        {"closed in the middle of a chunk", "/shortchunk", 0, 0, "transfer closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Create(server.Url(c.path));
        // A zero in the table means that the setter is not called, so those rows run with the
        // default limits.
        if (c.timeout) request->SetTimeout(c.timeout);
        if (c.stallBytes) request->SetStallLimit(c.stallBytes, 1);
        const auto started = std::chrono::steady_clock::now();
        Run(request);
        // An upper bound for the whole run, so a request that does end, but much too late, fails
        // as well.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
        EXPECT_EQ(request->result(), WebResult::ConnectionError)
            << ToString(request->result()) << ": " << request->error();
        EXPECT_NE(request->error(), "");
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
}

// Reads the limits of an untouched request, then tries to turn two of them off.
TEST_F(WebRequestTest, EveryRequestIsLimitedInTimeByDefault) {
    auto request = WebRequest::Create(server.Url("/hello"));
    EXPECT_EQ(request->timeout(), 0) << "nothing set: the default total limit applies";
    EXPECT_EQ(request->connectTimeout(), WebRequest::kDefaultConnectTimeoutSeconds);
    EXPECT_EQ(request->stallBytesPerSecond(), WebRequest::kDefaultStallBytesPerSecond);
    EXPECT_EQ(request->stallSeconds(), WebRequest::kDefaultStallSeconds);
    request->SetConnectTimeout(0);
    // Values below 1 are raised to 1: -5 bytes per second becomes 1, and so does 0 seconds.
    request->SetStallLimit(-5, 0);
    EXPECT_EQ(request->connectTimeout(), 1) << "a limit cannot be switched off";
    EXPECT_EQ(request->stallBytesPerSecond(), 1);
    EXPECT_EQ(request->stallSeconds(), 1);
}

// Sends each method to the echo path and compares the request as the server received it with what
// the caller had set.
TEST_F(WebRequestTest, MethodsHeadersAndBodiesReachTheServer) {
    struct Case {
        const char* method;
        std::string body;
        const char* contentType;  // set by the caller; nullptr = none
        const char* sentType;     // what the server must see
    };
    // A body without a content type goes out as application/octet-stream, while a request without
    // a body carries no content type, not even a POST. The binary body contains a zero byte and so
    // has an explicit length of 6.
    const Case cases[] = {
        {"GET", "", nullptr, ""},
        {"POST", R"({"a":1})", "application/json", "application/json"},
        {"POST", "", nullptr, ""},
        {"put", std::string("\x00\xff raw", 6), nullptr, "application/octet-stream"},
        {"DELETE", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto request = WebRequest::Create(server.Url("/echo"), c.method);
        EXPECT_TRUE(request->SetRequestHeader("Zandor-Token", "tok-1"));
        if (c.contentType) request->SetRequestHeader("Content-Type", c.contentType);
        if (!c.body.empty()) request->SetUploadData(c.body);
        request->SetTimeout(5);
        Run(request);
        ASSERT_EQ(request->result(), WebResult::Success) << request->error();
        // Released at the end of each pass. If it were still held during the next Run, the handler
        // could not store its request and no answer would come.
        std::lock_guard lock(mutex);
        // Compared with the request's own method and not with the table, because "put" is passed
        // in lower case there.
        EXPECT_EQ(last.method, request->method());
        EXPECT_EQ(last.body, c.body);
        EXPECT_EQ(last.Header("zandor-token"), "tok-1");
        EXPECT_EQ(last.Header("content-type"), c.sentType);
        // An Expect header would ask the server for an interim answer, and this one never sends
        // any.
        EXPECT_EQ(last.Header("expect"), "");
        EXPECT_EQ(request->text(), request->method() + " " + c.body);
        // The server sends "X-Reply"; the different spelling shows that the lookup ignores case.
        EXPECT_EQ(request->GetResponseHeader("x-REPLY"), "yes");
    }
}

// Tries header names and values that would break the line format of a request, then sends the
// request with the ones that were accepted.
TEST_F(WebRequestTest, HeadersThatCouldSmuggleLinesAreRefused) {
    LogCapture log;
    auto request = WebRequest::Create(server.Url("/echo"), "POST");
    EXPECT_FALSE(request->SetRequestHeader("X-A", "1\r\nX-Evil: 2"));
    // The value is '1', a zero byte and '2', with its length given as 3. The literal is split
    // because "\02" would be read as a single octal escape.
    EXPECT_FALSE(request->SetRequestHeader("X-B", std::string("1\0"
                                                              "2",
                                                              3)));
    EXPECT_FALSE(request->SetRequestHeader("Bad Name", "x"));
    EXPECT_FALSE(request->SetRequestHeader("", "x"));
    EXPECT_TRUE(request->SetRequestHeader("X-Ok", "fine"));
    // Names are matched without regard to case, so this replaces the value above. A second header
    // line would show up as "fine", since the server's lookup returns the first match.
    EXPECT_TRUE(request->SetRequestHeader("x-ok", "replaced"));
    // One error for each of the four refusals and none for the two accepted headers.
    EXPECT_EQ(log.Errors(), 4);
    Run(request);
    std::lock_guard lock(mutex);
    EXPECT_EQ(last.Header("x-evil"), "");
    EXPECT_EQ(last.Header("x-a"), "");
    EXPECT_EQ(last.Header("x-ok"), "replaced");
}

// The frame loop keeps running while a request waits on the network; the routine resumes when the
// answer is in, and the response code stays -1 until then.
TEST_F(WebRequestTest, FramesRunWhileARequestIsInFlight) {
    World world;
    auto* waiter = world.CreateObject("waiter")->AddComponent<Waiter>();
    auto request = WebRequest::Create(server.Url("/pause"));
    waiter->StartRoutine(waiter->Wait(request->Send()));
    int framesWaiting = 0;
    EXPECT_TRUE(test::WaitUntil([&] { return waiter->resumed; },
                                [&] {
                                    // Checked before the step, so only frames that begin with the
                                    // request still open are counted.
                                    if (!request->isDone()) {
                                        EXPECT_EQ(request->responseCode(), -1);
                                        EXPECT_EQ(request->result(), WebResult::InProgress);
                                        ++framesWaiting;
                                    }
                                    world.Step();
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                }));
    EXPECT_EQ(waiter->seen, WebResult::Success);
    EXPECT_EQ(request->text(), "after a while");
    EXPECT_GT(framesWaiting, 20);  // 300 ms of server delay, frames every ~2 ms
}

// The error count runs on through the test: one each for the second Send, the late SetUrl and the
// final blocking call.
TEST_F(WebRequestTest, ARequestIsSentOnce) {
    LogCapture log;
    World world;
    auto request = WebRequest::Create(server.Url("/hello"));
    auto first = request->Send();
    auto second = request->Send();
    // The second call hands back the operation of the first one, so both callers would wait for
    // the same request.
    EXPECT_EQ(first, second);
    EXPECT_EQ(log.Errors(), 1);
    request->SetUrl(server.Url("/missing"));  // settings are frozen once sent
    EXPECT_EQ(request->url(), server.Url("/hello"));
    EXPECT_EQ(log.Errors(), 2);
    ASSERT_TRUE(test::StepUntil(world, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebResult::Success);
    // Counted at the server, so this shows that the repeated Send caused no traffic.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(request->SendBlocking());  // answers the first result and sends nothing
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_EQ(server.requestCount(), 1);
}

// Ends requests in three unusual ways and checks that each reports a connection error instead of
// staying in progress.
TEST_F(WebRequestTest, AbortedAndOrphanedRequestsEnd) {
    {  // abort in flight
        World world;
        auto* waiter = world.CreateObject("waiter")->AddComponent<Waiter>();
        auto request = WebRequest::Create(server.Url("/slow"));
        waiter->StartRoutine(waiter->Wait(request->Send()));
        // A few frames put the request in flight. The server waits three seconds on this path, so
        // no answer is in yet when the abort comes.
        world.Step(3);
        request->Abort();
        // One step after the abort is enough for the waiting routine to resume.
        world.Step();
        EXPECT_TRUE(waiter->resumed);
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_EQ(request->error(), "Request aborted");
    }
    {  // the world ends with the request in flight
        // Created outside the inner scope, so the request outlives its world and its result can
        // still be read.
        auto request = WebRequest::Create(server.Url("/slow"));
        {
            World world;
            request->Send();
            world.Step(2);
        }
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
    }
    {  // no world at all
        // The worlds of the two blocks above are gone by now; this makes sure that none is still
        // current.
        ASSERT_EQ(World::Current(), nullptr);
        LogCapture log;
        auto request = WebRequest::Create(server.Url("/hello"));
        // Without a world there are no frames to finish the operation, so it has to come back
        // already done.
        EXPECT_TRUE(request->Send()->IsDone());
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_EQ(log.Errors(), 1);
    }
}

// Downloads to the same file several times and checks that a failed attempt leaves the earlier
// content in place.
TEST_F(WebRequestTest, FileDownloadsReplaceTheFileOnlyOnSuccess) {
    TempDir data;
    const std::string file = data / "picture.png";
    auto download = [&](const std::string& path, std::size_t cap) {
        auto request = WebRequest::Create(server.Url(path));
        request->SetDownloadHandler(std::make_unique<DownloadHandlerFile>(file));
        request->SetMaxResponseBytes(cap);
        request->SetTimeout(5);
        request->SendBlocking();
        // The body goes to the file handler, so the request itself holds no data, whatever the
        // result.
        EXPECT_TRUE(request->data().empty());
        return request->result();
    };
    // The cap of 1 << 20 is 1048576 bytes, far above the 3000 requested here.
    EXPECT_EQ(download("/big/3000", 1 << 20), WebResult::Success);
    EXPECT_EQ(fs::file_size(file), 3000u);
    EXPECT_EQ(download("/missing", 1 << 20), WebResult::ProtocolError);
    // This body comes in chunks without a total, so it is found to exceed 4000 bytes only while it
    // is being read.
    EXPECT_EQ(download("/stream/5000", 4000), WebResult::DataProcessingError);
    EXPECT_EQ(fs::file_size(file), 3000u);  // neither the error page nor a cut-off body replaced it
    // The ".part" file beside the target must not be left behind by the failed downloads.
    EXPECT_FALSE(fs::exists(file + ".part"));

    auto unwritable = WebRequest::Create(server.Url("/hello"));
    // The folder does not exist, while the address itself answers normally, so the failure can
    // come only from writing the file.
    unwritable->SetDownloadHandler(std::make_unique<DownloadHandlerFile>(data / "no/such/folder/x"));
    EXPECT_FALSE(unwritable->SendBlocking());
    EXPECT_EQ(unwritable->result(), WebResult::DataProcessingError);
    EXPECT_NE(unwritable->error().find("Cannot write"), std::string::npos) << unwritable->error();
}

// The blocking call works here without any world, for a packaged file as well as for the server.
TEST_F(WebRequestTest, BlockingHelperAndPackagedUrl) {
    // Leads to the four-byte file written in SetUp, by way of the assets path set there.
    auto request = WebRequest::Create(Paths::PackagedAssetUrl("Config/data.bin"));
    EXPECT_TRUE(request->SendBlocking());
    EXPECT_EQ(request->data().size(), 4u);
    auto missing = WebRequest::Create(server.Url("/missing"));
    // The call returns false for a 404, yet the code and the page sent with it can still be read.
    EXPECT_FALSE(missing->SendBlocking());
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->text(), "no such page");
}

}  // namespace
}  // namespace engine
