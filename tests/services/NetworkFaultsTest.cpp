#include <filesystem>
#include <sstream>

#include "src/services/TrackingManager.h"
#include "tests/net/TestTlsServer.h"
#include "tests/services/ServicesFixture.h"

using Zandor::TrackingManager;

namespace services_test {
namespace {

class NetworkFaultsTest : public ServicesFixture {};

int CountLines(const std::string& text, const std::function<bool(const std::string&)>& match) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += match(line) ? 1 : 0;
    return n;
}

// Each misbehaving server against the two kinds of client: a tracking batch (the body is not read)
// and the configuration call (the body is JSON). Neither may hold the frame or outlast its
// time-out, the batch's events must stay queued unless the server took them, each failure is
// logged once, and the configuration falls back to the packaged copy.
TEST_F(NetworkFaultsTest, MisbehavingServersAgainstTheRealClient) {
    auto answer = [](TestHttpServer::Response r) {
        return [r](const TestHttpServer::Request&) { return r; };
    };
    TestHttpServer silent(answer({.silent = true}));
    TestHttpServer drip(answer({.body = R"({"message":"x"})", .dripMs = 1000}));
    TestHttpServer notFound(answer({.status = 404, .reason = "Not Found", .body = "no such page"}));
    TestHttpServer failing(answer({.status = 500, .reason = "Internal Server Error"}));
    TestHttpServer malformed(answer({.body = "{\"message\": [unclosed"}));
    TestHttpServer oversized(answer({.body = std::string(3 << 20, 'x')}));
    TestHttpServer redirecting([](const TestHttpServer::Request& r) {
        return TestHttpServer::Response{.status = 302, .reason = "Found", .headers = {{"Location", r.path}}};
    });
    TestTlsServer tls;

    struct Fault {
        const char* name;
        std::string base;
        bool serverTakesBatch;  // a 200 answer: the events were delivered
        bool slow = false;      // ends only by the time-out
    };
    const Fault faults[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/",
         false},
        {"accepts and never answers", silent.Url("/"), false, true},
        {"one byte per second", drip.Url("/"), false, true},
        {"404", notFound.Url("/"), false},
        {"500", failing.Url("/"), false},
        {"malformed JSON", malformed.Url("/"), true},
        {"oversized body", oversized.Url("/"), false},
        {"redirect loop", redirecting.Url("/"), false},
        {"unverifiable TLS certificate", tls.Url("/"), false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        EndRun();
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            std::filesystem::remove_all(entry.path());
        MakeWorld();
        const auto info = MakeGameInfo(f.base);
        Zandor::DeviceInfo::Instance().Init(nullptr);
        engine::LogCapture log;
        TrackingManager& t = *TrackingManager::Instance();
        t.Initialize(info);
        t.SetZDUID(Zandor::DeviceInfo::Instance().ZDUID());
        for (int i = 0; i < 5; ++i)
            t.SendEvent("e", std::to_string(i));
        std::optional<Zandor::GameConfig> config;
        host->StartRoutine(Zandor::RemoteConfig::Instance().StartLoadingConfig(
            info, [&](const Zandor::GameConfig& c) { config = c; }));

        int frames = 0;
        const bool ended = StepUntil(
            [&] {
                ++frames;
                return config.has_value() && (log.Contains("Send event Error") || t.PendingEvents().empty());
            },
            std::chrono::seconds(Zandor::MakerApi::kTimeout + 20));
        ASSERT_TRUE(ended);
        if (f.slow) {
            EXPECT_GT(frames, 100);  // the game kept running while the server stalled
        }

        EXPECT_EQ(config->cfgId, "localConfig");  // the packaged default
        EXPECT_EQ(t.PendingEvents().size(), f.serverTakesBatch ? 0u : 5u);
        const std::string text = log.Text();
        EXPECT_EQ(
            CountLines(text,
                       [](const std::string& l) { return l.find("Send event Error") != std::string::npos; }),
            f.serverTakesBatch ? 0 : 1);
        EXPECT_EQ(CountLines(text,
                             [](const std::string& l) {
                                 return l.find("Send event Error") == std::string::npos &&
                                        l.find("[Zandor]") != std::string::npos;
                             }),
                  1)
            << text;
    }
}

}  // namespace
}  // namespace services_test
