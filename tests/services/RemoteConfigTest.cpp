/*
 * Tests where the game's configuration comes from: a file whose address the server names, the same
 * file through a proxy, the cached save.bin, or the packaged default. A local server answers from
 * fields that each test sets, and the load helpers run a routine to its end and return the cfgId
 * of every configuration handed over. What carries over between runs is save.bin and the stored
 * ConfigURL and BUILD_NUMBER, which together decide whether a download is needed and whether the
 * cache may be used. The last test covers the separate check for a newer store build.
 */
#include <fstream>

#include "engine/records/JsonRecord.h"
#include "src/core/OfflineData.h"
#include "src/services/NewVersionChecker.h"
#include "tests/services/ServicesFixture.h"

using Zandor::GameConfig;
using Zandor::OfflineData;
using Zandor::RemoteConfig;

namespace services_test {
namespace {

// A configuration server: "rc/config" names the file address in `message`, "files/..." serves
// configuration files, "game/proxy" relays, "rc/build" names the store's build.
class RemoteConfigTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& r) {
            seen.Add(r);
            // Tests change the answers while the server is running, so both sides take this mutex.
            std::lock_guard lock(mutex);
            if (r.path == "/rc/config")
                return TestHttpServer::Response{.status = configStatus, .body = configAnswer};
            if (r.path == "/rc/build") return TestHttpServer::Response{.body = buildAnswer};
            // The recorded path includes the query, so the proxy is matched by prefix; rfind with
            // position 0 tests only the start of the string.
            if (r.path.rfind("/game/proxy?link=", 0) == 0)
                return TestHttpServer::Response{.status = proxyStatus, .body = fileBody};
            if (r.path.rfind("/files/", 0) == 0)
                return TestHttpServer::Response{.status = fileStatus, .body = fileBody};
            return TestHttpServer::Response{.status = 404, .reason = "Not Found"};
        });
        info = MakeGameInfo(server->Url("/"));
        Zandor::DeviceInfo::Instance().Init(nullptr);
    }
    void TearDown() override {
        // The run has to end before the server it talks to, and the server before the members its
        // handler reads.
        EndRun();
        server.reset();
        ServicesFixture::TearDown();
    }
    void Serve(int status, std::string answer) {
        std::lock_guard lock(mutex);
        configStatus = status;
        configAnswer = std::move(answer);
    }
    // The direct address and the proxy return the same body, so the two statuses alone decide
    // which route delivers it.
    void ServeFile(int status, const std::string& cfgId, int proxy = 200) {
        std::lock_guard lock(mutex);
        fileStatus = status;
        proxyStatus = proxy;
        GameConfig c;
        c.cfgId = cfgId;
        c.levelsData = std::vector<std::string>{"Level1", "Level2"};
        fileBody = engine::JsonRecord::ToText(c);
    }
    std::string FileUrl(const std::string& name) const { return server->Url("/files/" + name); }
    // The address is pasted into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    static std::string Message(const std::string& url) { return R"({"message":")" + url + R"("})"; }

    // Runs the online path and answers the configurations handed over.
    std::vector<std::string> LoadOnline() {
        std::vector<std::string> got;
        bool done = false;
        // The lambda captures nothing and gets pointers as arguments because a coroutine copies
        // its parameters into its frame, while captures would die with the temporary lambda at the
        // end of this statement.
        host->StartRoutine(
            [](RemoteConfigTest* self, std::vector<std::string>* out, bool* flag) -> engine::Routine {
                // Every hand-over is appended, so comparing the result with a single id also
                // proves that the callback ran exactly once.
                co_await RemoteConfig::Instance().StartLoadingConfig(
                    self->info, [out](const GameConfig& c) { out->push_back(c.cfgId); });
                *flag = true;
            }(this, &got, &done));
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return got;
    }
    std::vector<std::string> LoadOffline(bool forceDefault) {
        std::vector<std::string> got;
        bool done = false;
        host->StartRoutine([](std::vector<std::string>* out, bool* flag, bool force) -> engine::Routine {
            co_await RemoteConfig::Instance().LoadOfflineConfig(
                [out](const GameConfig& c) { out->push_back(c.cfgId); }, force);
            *flag = true;
        }(&got, &done, forceDefault));
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return got;
    }
    // Reads the file back from disk, so it shows what was really saved and not what RemoteConfig
    // holds in memory.
    static std::string CachedId() { return Zandor::Utils::LoadFile<GameConfig>("save.bin").cfgId; }

    RequestLog seen;
    // Guards the statuses and answer texts below, which the server's handler reads.
    std::mutex mutex;
    int configStatus = 200, fileStatus = 200, proxyStatus = 200;
    std::string configAnswer, fileBody, buildAnswer;
    std::unique_ptr<TestHttpServer> server;
    std::shared_ptr<Zandor::GameInfo> info;
};

using Ids = std::vector<std::string>;

TEST_F(RemoteConfigTest, OfflineTiersCacheThenPackagedDefault) {
    // First launch offline: the default, which then becomes the cache.
    EXPECT_EQ(LoadOffline(false), Ids{"localConfig"});
    EXPECT_EQ(CachedId(), "localConfig");
    // The fallback "unset" tells a stored empty address from a missing key: the default is
    // recorded as having no address.
    EXPECT_EQ(OfflineData::GetString("ConfigURL", "unset"), "");

    GameConfig cached;
    cached.cfgId = "cached";
    ASSERT_TRUE(Zandor::Utils::SaveFile(cached, "save.bin"));
    EXPECT_EQ(LoadOffline(false), Ids{"cached"});
    EXPECT_EQ(LoadOffline(true), Ids{"localConfig"});  // a new build ignores the cache

    // A cache that cannot be read must cost one logged error and fall through to the default, not
    // stop the load.
    std::ofstream(data / "save.bin") << "damaged";
    engine::LogCapture log;
    EXPECT_EQ(LoadOffline(false), Ids{"localConfig"});
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(CachedId(), "localConfig");  // replaced by the default
}

TEST_F(RemoteConfigTest, ServerNamesTheFileDownloadedOnceAndCached) {
    // BUILD_NUMBER holds the build that ran last. Here 57 counts as the same build and 56, used
    // further down, as a different one, which bars the cache when the server fails.
    OfflineData::SetString("BUILD_NUMBER", "57");
    Serve(200, Message(FileUrl("cfg-1.json")));
    ServeFile(200, "server-1");
    EXPECT_EQ(LoadOnline(), Ids{"server-1"});
    EXPECT_TRUE(RemoteConfig::Instance().IsOnlineConfigLoaded());
    EXPECT_EQ(CachedId(), "server-1");
    EXPECT_EQ(OfflineData::GetString("ConfigURL"), FileUrl("cfg-1.json"));
    const auto request = seen.To("/rc/config").front();
    EXPECT_EQ(Body(request)["buildNumber"], 57);
    EXPECT_EQ(Body(request)["platform"], "Android");

    // Same address next run, even for a new build: no download, the cache is current.
    Restart();
    OfflineData::SetString("BUILD_NUMBER", "56");
    // The file's content changes but its address does not. Getting "server-1" back, with the
    // download count still 1 across both runs, shows that the address alone decides.
    ServeFile(200, "server-changed");
    EXPECT_EQ(LoadOnline(), Ids{"server-1"});
    EXPECT_EQ(seen.Count("/files/cfg-1.json"), 1u);

    // The server down: the cache for this build, the default for a new one.
    Restart();
    Serve(500, "");
    OfflineData::SetString("BUILD_NUMBER", "57");
    EXPECT_EQ(LoadOnline(), Ids{"server-1"});
    // The configuration in use once came from the server, but the flag speaks of this run, in
    // which the call failed.
    EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
    OfflineData::SetString("BUILD_NUMBER", "56");
    EXPECT_EQ(LoadOnline(), Ids{"localConfig"});
}

TEST_F(RemoteConfigTest, AnswersWithoutAnAddressOrWithAnUnusableFile) {
    struct Case {
        const char* name;
        std::string answer;
        int fileStatus, proxyStatus;
        const char* fileCfg;
        Ids expected;
        bool onlineLoaded;
        std::size_t proxyCalls;
    };
    // The first two answers name no file, yet count as a completed online load, so the flag is
    // true with the default in use. In the last two the direct download gets a 404 and the proxy
    // is tried once; only when that fails too does the flag stay false.
    const Case cases[] = {
        {"empty message", Message(""), 200, 200, "unused", {"localConfig"}, true, 0},
        {"not an object", "[1,2]", 200, 200, "unused", {"localConfig"}, true, 0},
        {"file through the proxy", Message(FileUrl("a.json")), 404, 200, "proxied", {"proxied"}, true, 1},
        {"file and proxy down", Message(FileUrl("b.json")), 404, 500, "never", {"localConfig"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        OfflineData::SetString("BUILD_NUMBER", "57");
        // With the build number unchanged a cached file would be used, so one left by an earlier
        // case could hide the packaged default.
        Zandor::Utils::DeleteSaveFile("save.bin");
        const auto countProxy = [&] {
            std::size_t n = 0;
            for (const auto& r : seen.All())
                n += r.path.rfind("/game/proxy?link=", 0) == 0 ? 1 : 0;
            return n;
        };
        // `seen` gathers requests over all the cases, so each case compares the count before and
        // after.
        const std::size_t before = countProxy();
        Serve(200, c.answer);
        ServeFile(c.fileStatus, c.fileCfg, c.proxyStatus);
        EXPECT_EQ(LoadOnline(), c.expected);
        EXPECT_EQ(RemoteConfig::Instance().IsOnlineConfigLoaded(), c.onlineLoaded);
        EXPECT_EQ(countProxy() - before, c.proxyCalls);
    }
    const auto all = seen.All();
    for (const auto& r : all) {
        if (r.path.rfind("/game/proxy", 0) != 0) continue;
        // The file's address follows the proxy path unchanged.
        EXPECT_TRUE(r.path == "/game/proxy?link=" + FileUrl("a.json") ||
                    r.path == "/game/proxy?link=" + FileUrl("b.json"))
            << r.path;
    }
}

TEST_F(RemoteConfigTest, ADamagedDownloadIsNotAppliedAndTheNextCheckAsksAgain) {
    OfflineData::SetString("BUILD_NUMBER", "57");
    Serve(200, Message(FileUrl("broken.json")));
    {
        std::lock_guard lock(mutex);
        // Set directly because ServeFile can only produce well-formed JSON; the status stays 200,
        // so only parsing can reject this file.
        fileBody = "{\"cfgId\": \"half";
    }
    EXPECT_EQ(LoadOnline(), Ids{"localConfig"});
    EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
    // Recording the address of a file that was not applied would make the next check take the
    // cache for current and skip the download.
    EXPECT_NE(OfflineData::GetString("ConfigURL"), FileUrl("broken.json"));

    ServeFile(200, "fixed");
    std::vector<std::string> got;
    host->StartRoutine(RemoteConfig::Instance().StartCheckingNewConfig(
        info, [&](const GameConfig& c) { got.push_back(c.cfgId); }));
    // Waits for the request flag as well as the callback, so that the next check does not start
    // while this one is still finishing.
    ASSERT_TRUE(StepUntil([&] { return !got.empty() && !RemoteConfig::Instance().IsRequestingConfig(); }));
    EXPECT_EQ(got, Ids{"fixed"});
    // Once the server's copy is in, further checks do nothing.
    host->StartRoutine(RemoteConfig::Instance().StartCheckingNewConfig(info, nullptr));
    StepSeconds(0.5);
    // One call from the failed load and one from the check that fixed it; the last check adds
    // none.
    EXPECT_EQ(seen.Count("/rc/config"), 2u);
}

TEST_F(RemoteConfigTest, OneConfigurationCallAtATime) {
    Serve(200, Message(""));
    host->StartRoutine(RemoteConfig::Instance().StartLoadingConfig(info, nullptr));
    // Must end at once because the first call is still running. The empty message keeps file
    // downloads out of the test, and a null callback is accepted.
    host->StartRoutine(RemoteConfig::Instance().StartLoadingConfig(info, nullptr));
    ASSERT_TRUE(StepUntil([&] { return !RemoteConfig::Instance().IsRequestingConfig(); }));
    EXPECT_EQ(seen.Count("/rc/config"), 1u);
}

TEST_F(RemoteConfigTest, NewerStoreBuildOffersTheUpdate) {
    auto* checker = world->CreateObject("Checker")->AddComponent<Zandor::NewVersionChecker>();
    struct Case {
        std::string answer;
        bool checked, newer;
    };
    // One checker goes through all the rows. The first two answers hold no number and leave it
    // unchecked, so it can ask again; 58 is above the game's own build and ends the checking.
    for (const Case& c : {Case{R"({"message":"abc"})", false, false}, Case{R"({"message":""})", false, false},
                          Case{R"({"message":"58"})", true, true}}) {
        SCOPED_TRACE(c.answer);
        {
            // The lock is confined to this block because the handler needs the same mutex: held
            // during the stepping below, it would keep the answer from being sent.
            std::lock_guard lock(mutex);
            buildAnswer = c.answer;
        }
        checker->StartCheckingNewVersion(info);
        EXPECT_TRUE(checker->IsChecking());
        ASSERT_TRUE(StepUntil([&] { return !checker->IsChecking(); }));
        EXPECT_EQ(checker->IsNewVersionChecked(), c.checked);
        EXPECT_EQ(checker->HasNewVersionOnStore(), c.newer);
    }
    const std::size_t calls = seen.Count("/rc/build");
    EXPECT_EQ(calls, 3u);                    // failures left it ready to retry
    checker->StartCheckingNewVersion(info);  // checked: no more calls
    EXPECT_FALSE(checker->IsChecking());
    EXPECT_EQ(Body(seen.To("/rc/build").front())["platform"], "android");

    Restart();
    // The restart replaced the world, so the checker has to be created again in the new one.
    auto* again = world->CreateObject("Checker")->AddComponent<Zandor::NewVersionChecker>();
    // With both builds at 58 the check succeeds but offers nothing: only a strictly higher store
    // build counts as newer.
    info->buildNumber = "58";
    {
        std::lock_guard lock(mutex);
        buildAnswer = R"({"message":"58"})";
    }
    again->StartCheckingNewVersion(info);
    ASSERT_TRUE(StepUntil([&] { return !again->IsChecking(); }));
    EXPECT_TRUE(again->IsNewVersionChecked());
    EXPECT_FALSE(again->HasNewVersionOnStore());
}

}  // namespace
}  // namespace services_test
