/*
 * Tests the routines of Utils that load packaged assets and remote textures, and the request
 * object it builds for the server. A routine is started on a component in a small world, and
 * stepping that world drives it until its callback has run or it has ended. Packaged files come
 * from a temporary assets folder and textures from a local HTTP server, so no outside network is
 * needed. Results are captured by reference in local variables, so a routine must not outlive the
 * scope that started it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/storage/Paths.h"
#include "src/core/Utils.h"
#include "src/core/records/GameConfig.h"
#include "tests/net/TestHttpServer.h"
#include "tests/storage/TempDir.h"
#include "tests/support/WaitFor.h"

using Zandor::Utils;
namespace fs = std::filesystem;

namespace {

// Adds no behaviour; it exists because routines are started on a component.
class Host : public engine::Component {};

// Lays out an assets folder with a Packaged subfolder for each test, and resets the assets path
// and log echo afterwards because both outlive the fixture object.
class UtilsRequestsTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        fs::create_directories(assets.path() / "Packaged" / "Config");
        std::ofstream(assets.path() / "Packaged" / "Localizations.txt") << "hello\nworld";
        // The explicit length of 4 is needed because the literal starts with a zero byte and would
        // otherwise become an empty string. The bytes cover zero and a value above 0x7F, which a
        // text conversion could damage.
        std::ofstream(assets.path() / "Packaged" / "Config" / "data.bin", std::ios::binary)
            << std::string("\x00\x01\xFFz", 4);
        // Sits beside Packaged, not in it, so that ../secret.txt names a file that does exist and
        // must still be refused.
        std::ofstream(assets.path() / "secret.txt") << "secret";
        engine::Paths::SetAssetsPath(assets.path().string());
        host = world.CreateObject("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        engine::Paths::SetAssetsPath("");
        engine::Log::SetEcho(true);
    }
    // Waits by wall time for the request's worker, then stops whatever is still running, so no
    // callback can write into a variable of a loop turn that has already ended.
    bool RunUntil(const std::function<bool()>& done) {
        // The answer is kept before the routines are stopped, and they are stopped even when the
        // condition was not met.
        const bool held = engine::test::StepUntil(world, done);
        host->StopAllRoutines();
        return held;
    }

    // Members are destroyed in reverse order, so the world goes before the folder its routines may
    // be reading from.
    TempDir assets;
    engine::World world;
    Host* host = nullptr;
};

TEST_F(UtilsRequestsTest, PackagedTextAndBytes) {
    std::optional<std::string> text;
    host->StartRoutine(
        Utils::GetPackagedAssetText("Localizations.txt", [&](const std::string& t) { text = t; }));
    std::optional<std::vector<std::uint8_t>> bytes;
    host->StartRoutine(Utils::GetPackagedAssetData("Config/data.bin",
                                                   [&](const std::vector<std::uint8_t>& b) { bytes = b; }));
    // Both requests are in progress together, so the wait has to cover both callbacks.
    ASSERT_TRUE(RunUntil([&] { return text && bytes; }));
    EXPECT_EQ(text, "hello\nworld");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xFF, 'z'}));
}

TEST_F(UtilsRequestsTest, MissingOrRefusedPackagedFilesCallBackEmpty) {
    for (const char* path : {"Config/missing.bin", "../secret.txt", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        // The optional tells a callback given an empty string from one that never ran; a plain
        // string would look the same in both cases.
        std::optional<std::string> text;
        host->StartRoutine(Utils::GetPackagedAssetText(path, [&](const std::string& t) { text = t; }));
        ASSERT_TRUE(RunUntil([&] { return text.has_value(); }));
        EXPECT_EQ(text, "");
    }
}

TEST_F(UtilsRequestsTest, FailureInsideTheCallbackIsLoggedAndTheRoutineEnds) {
    engine::LogCapture log;
    bool called = false;
    host->StartRoutine(Utils::GetPackagedAssetText("Localizations.txt", [&](const std::string&) {
        called = true;
        throw std::runtime_error("bad localisation");
    }));
    // Steps the world directly because RunUntil would stop the routines itself, and the count of
    // zero below would then prove nothing. The extra step gives the routine a turn to finish after
    // its callback threw.
    ASSERT_TRUE(engine::test::StepUntil(world, [&] { return called; }));
    world.Step();
    EXPECT_TRUE(log.Contains("[Zandor]bad localisation"));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(UtilsRequestsTest, PackagedRecordFilesAreReadAsTheirRecord) {
    fs::copy_file(BOLTFALL_TESTDATA_DIR "/nrbf/config_remote.bin",
                  assets.path() / "Packaged/Config/remote.bin");
    std::optional<Zandor::GameConfig> config;
    host->StartRoutine(Utils::GetPackagedAssetData<Zandor::GameConfig>(
        "Config/remote.bin", [&](const Zandor::GameConfig& c) { config = c; }));
    ASSERT_TRUE(RunUntil([&] { return config.has_value(); }));
    EXPECT_EQ(config->cfgId, "cfg_remote_42");

    // Damaged or missing: logged, no call back.
    for (const char* path : {"Config/data.bin", "Config/missing.bin"}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        bool called = false;
        host->StartRoutine(Utils::GetPackagedAssetData<Zandor::GameConfig>(
            path, [&](const Zandor::GameConfig&) { called = true; }));
        // No callback is expected here, so the wait is for the routine to end. Waiting on called
        // would run until the time limit.
        EXPECT_TRUE(RunUntil([&] { return world.routineCount() == 0; }));
        EXPECT_FALSE(called);
        EXPECT_TRUE(log.Contains("[Zandor]record file")) << log.Text();
        EXPECT_EQ(world.routineCount(), 0u);
    }
}

TEST_F(UtilsRequestsTest, ServerRequestsArePreparedButNotSent) {
    struct Case {
        const char* name;
        std::optional<std::string> token;
        std::vector<std::uint8_t> body;
        const char* tokenHeader;
        const char* contentType;
    };
    // The content type depends on the body: any bytes give application/json, an empty body leaves
    // the header unset. A header that is not set reads back as an empty string, hence the empty
    // expectations in the second row.
    const Case cases[] = {
        {"token and body", "t0k", {'{', '}'}, "t0k", "application/json"},
        {"no token, no body", std::nullopt, {}, "", ""},
        {"empty token still sent", "", {'x'}, "", "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request =
            Utils::GetRequest("https://api.example.test/player/auth/v2", "POST", c.token, c.body, 15);
        EXPECT_EQ(request->method(), "POST");
        EXPECT_EQ(request->url(), "https://api.example.test/player/auth/v2");
        EXPECT_EQ(request->GetRequestHeader("Zandor-Token"), c.tokenHeader);
        EXPECT_EQ(request->GetRequestHeader("Content-Type"), c.contentType);
        EXPECT_EQ(request->uploadData(), c.body);
        EXPECT_EQ(request->timeout(), 15);
        EXPECT_NE(request->downloadHandler(), nullptr);
        // The caller must send the request itself, which is also why the made-up host name is
        // never contacted.
        EXPECT_FALSE(request->isSent());
    }
}

}  // namespace

namespace {
// Gets PNG bytes by saving a small one-colour image and reading the file back in binary mode. It
// uses EXPECT_TRUE because the ASSERT macros return without a value and cannot be used in a
// function that returns a string.
std::string PngBytes(const TempDir& dir) {
    engine::Image image(2, 2, 0xFF3366CCu);
    const std::string file = dir / "pixel.png";
    EXPECT_TRUE(image.SavePng(file, nullptr));
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(UtilsRequestsTest, TextureFromUrlDecodesOrLogsTheFailure) {
    const std::string png = PngBytes(assets);
    // The handler refers to png without copying it, so png is declared first and outlives the
    // server.
    TestHttpServer server([&](const TestHttpServer::Request& r) {
        TestHttpServer::Response res;
        if (r.path == "/ok.png") {
            res.body = png;
        } else if (r.path == "/junk.png") {
            // The status stays the same as for /ok.png, so this case fails at decoding and not at
            // the HTTP answer.
            res.body = "not a picture";
        } else {
            res.status = 404;
            res.reason = "Not Found";
        }
        return res;
    });
    struct Case {
        const char* path;
        bool decoded;
        const char* logged;
    };
    for (const Case& c : {Case{"/ok.png", true, ""}, Case{"/missing.png", false, "[Load Texture Error]"},
                          Case{"/junk.png", false, "[Load Texture Error]"}}) {
        engine::LogCapture log;
        std::shared_ptr<engine::Texture> texture;
        auto h =
            host->StartRoutine(Utils::GetTextureFromURL(server.Url(c.path), [&](auto t) { texture = t; }));
        // Waits for the routine and not the callback, so the failing cases end whether or not a
        // callback comes. In both situations texture stays null, which the next check relies on.
        EXPECT_TRUE(RunUntil([&] { return !h.IsRunning(); })) << c.path;
        EXPECT_EQ(texture != nullptr, c.decoded) << c.path;
        if (texture) {
            EXPECT_EQ(texture->width(), 2);
            // PNG is lossless, so the pixel must match the fill colour in PngBytes exactly.
            EXPECT_EQ(texture->image().At(1, 1), 0xFF3366CCu);
        }
        // The successful row has an empty string, whose first character is the terminator, so its
        // log is not checked.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.path << ": " << log.Text();
        }
    }
}
}  // namespace
