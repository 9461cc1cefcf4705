/*
 * Runs the boot scene from launch to its end and checks it mainly through the trace of step names
 * that the boot records. A test prepares saved data, calls Launch(), steps the world until a
 * condition holds, then compares the trace with InOrder(), Has() or a count. Because InOrder()
 * lets other steps come between the listed ones, steps that must not happen are checked
 * separately. The online tests add a local server to the fixture; the others launch without a
 * connection and cover damaged saves, the splash bar, ad guard timing, conversion values and the
 * tracking pop-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/ads/AdMediation.h"
#include "src/app/SplashProgressBar.h"
#include "src/app/UIManager.h"
#include "src/boot/ATTPopupView.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/services/TrackingManager.h"
#include "tests/boot/BootFixture.h"
#include "tests/services/LocalServer.h"

namespace boot_test {
namespace {

// The build number of the shipped settings (assets/Settings/GameInfo.json).
std::string ShippedBuildNumber() {
    // Reads the same assets folder that Launch() gives the world, so the tests follow a change of
    // build number. A missing file or key makes the JSON library throw, which fails the test
    // instead of yielding an empty number.
    std::ifstream in(std::string(BOLTFALL_ASSETS_DIR) + "/Settings/GameInfo.json");
    return nlohmann::json::parse(in).at("buildNumber").get<std::string>();
}

// Everything the boot does up to the game view, in the order it must happen, on a first launch
// with a connection (the ad guard answers after the end of boot).
const std::vector<std::string> kFirstLaunchOnline = {
    "install time (new install)",
    "sound-mode detector",
    "attribution",
    "tracking",
    "loading_start",
    "game data",
    "splash pushed",
    "connected",
    "device identity",
    "identifier handed on",
    "first_open",
    "localization",
    "default campaign",
    "authentication",
    "version check",
    "configuration applied (server-sample-1)",
    "level list",
    "online configuration",
    "splash time",
    "network attribution",
    "game view pushed",
    "splash popped",
    "loading_end",
    "music",
    "ad guard started",
    "ads set up",
    "ads initialised",
    "banner",
    "sound_mode normal",
    "booted",
    "ad guard answered after boot",
};

// Adds a local server whose files live in a subfolder of the fixture's own data folder. The
// overrides are set before a test calls Launch(), so the boot finds the server's address and token
// from its first step.
class BootOnlineTest : public BootFixture {
  protected:
    void SetUp() override {
        BootFixture::SetUp();
        std::filesystem::create_directories(data / "server");
        server = std::make_unique<services_test::LocalServer>((data / "server"));
        Zandor::GameInfo::SetOverrides(server->BaseUrl(), services_test::LocalServer::TOKEN);
    }
    // The base class goes first because it destroys the world: the server must still exist while
    // the boot that talks to it is being taken down.
    void TearDown() override {
        BootFixture::TearDown();
        server.reset();
    }
    std::unique_ptr<services_test::LocalServer> server;
};

TEST_F(BootOnlineTest, FirstLaunchOnlineRunsEveryStepInOrder) {
    Launch(true);
    ASSERT_TRUE(RunBoot());
    // RunBoot() returns when the boot is finished, which can be before the ad guard has answered.
    // The last entry of the expected list appears with that answer, so the trace is compared after
    // this second wait.
    ASSERT_TRUE(StepUntil([&] { return boot->IsAdGuardInitialized(); }));
    EXPECT_TRUE(InOrder(kFirstLaunchOnline));
    EXPECT_TRUE(Has("open"));
    // The splash stays at least three seconds.
    EXPECT_GE(world->clock().realtimeSinceStartup, Zandor::Boot::MIN_SPLASH_SECONDS);
    // The configuration's id is saved here, and a later launch without a connection applies the
    // same one from the saved data.
    EXPECT_EQ(Zandor::OfflineData::GetString(Zandor::Boot::CFGID), "server-sample-1");
    EXPECT_EQ(Zandor::OfflineData::GetString(Zandor::Boot::BUILD_NUMBER), boot->gameInfo->buildNumber);
    EXPECT_TRUE(boot->IsNewInstall());
    ASSERT_NE(boot->PushedGameView(), nullptr);
    EXPECT_TRUE(Zandor::AdMediation::Instance()->IsInitialized());
    EXPECT_TRUE(Zandor::AdMediation::Instance()->shouldShowBanner);
    // One start of the ad service, although the ad guard's answer asked again.
    EXPECT_EQ(std::count(Steps().begin(), Steps().end(), "ads set up"), 1);
}

TEST_F(BootOnlineTest, LaterLaunchOfflineUsesTheCachedConfigurationAndChecksNothingOnline) {
    Launch(true);
    ASSERT_TRUE(RunBoot());
    // Restart() destroys the world and points boot at a new object, so the value is copied out
    // first.
    const std::int64_t installed = boot->InstallTime();
    Restart(false);
    // Focus before the end of boot changes nothing.
    world->NotifyFocus(true);
    world->Step();
    ASSERT_TRUE(RunBoot());
    EXPECT_FALSE(Has("connection off"));
    EXPECT_TRUE(InOrder({"install time",
                         "sound-mode detector",
                         "loading_start",
                         "splash pushed",
                         "offline",
                         "device identity",
                         "identifier handed on",
                         "localization",
                         "default campaign",
                         "configuration applied (server-sample-1)",
                         "level list",
                         "offline configuration",
                         "splash time",
                         "game view pushed",
                         "splash popped",
                         "loading_end",
                         "music",
                         "ad guard started",
                         "ads initialised",
                         "booted"}));
    // InOrder() would accept these steps between the listed ones, so their absence needs its own
    // check.
    for (const char* absent : {"first_open", "authentication", "version check", "online configuration",
                               "network attribution", "install time (new install)"})
        EXPECT_FALSE(Has(absent)) << absent;
    EXPECT_EQ(boot->InstallTime(), installed);
    EXPECT_FALSE(boot->IsNewInstall());

    // The connection comes back while the game runs: the focus handler checks again online.
    connected = true;
    // The connection hook reads the fixture's member at each call, so changing it is enough to
    // alter the next answer without a relaunch. The step after the notification gives the boot a
    // frame to react.
    world->NotifyFocus(true);
    world->Step();
    EXPECT_TRUE(Has("connection on"));
}

TEST_F(BootFixture, CorruptSaveFileAndInstallTimeFallBackToThePackagedConfiguration) {
    // The temporary stream closes at the end of this statement, so the damaged bytes are on disk
    // before the saved data is used below.
    std::ofstream(data / "save.bin", std::ios::binary) << "\x01\x02 not a record \xff\xfe";
    Zandor::OfflineData::SetString(Zandor::Boot::INSTALL_TIME, "soon");
    // With the shipped build number saved, the build does not differ from the last one recorded.
    // The launch must still count as a new install because "soon" is not a time.
    Zandor::OfflineData::SetString(Zandor::Boot::BUILD_NUMBER, ShippedBuildNumber());
    Launch(false);
    ASSERT_TRUE(RunBoot());
    EXPECT_TRUE(InOrder({"install time (new install)", "offline", "device identity", "first_open",
                         "configuration applied (localConfig)", "offline configuration", "game view pushed",
                         "splash popped", "loading_end", "booted"}));
    EXPECT_NE(Zandor::OfflineData::GetString(Zandor::Boot::INSTALL_TIME), "soon");
    // Offline the boot's events wait in the tracking queue, "first_open" among them.
    std::vector<std::string> queued;
    // Without a connection the events stay pending, so the queue can be read after the boot to see
    // what was tracked.
    for (const auto& e : Zandor::TrackingManager::Instance()->PendingEvents())
        queued.push_back(e.eventName);
    for (const char* name : {"open", "loading_start", "first_open", "loading_end"})
        EXPECT_NE(std::find(queued.begin(), queued.end(), name), queued.end()) << name;
}

// The splash's bar grows with the minimum time, never back, and is full only with the game view.
TEST_F(BootFixture, SplashProgressBarOnlyGrowsAndFillsWithTheGameView) {
    Launch(false);
    engine::Ref<engine::RectTransform> fill;
    // The bar comes with the splash some frames after launch, so the test steps until a bar exists
    // and its fill is set.
    ASSERT_TRUE(StepUntil([&] {
        if (auto* bar = world->FindObjectOfType<BoltfallGame::SplashProgressBar>()) fill = bar->fill;
        return fill.Get() != nullptr;
    }));
    float last = 0;
    int samples = 0;
    // The sample limit keeps a boot that never finishes loading from hanging the test.
    while (!boot->IsBootLoaded() && samples < 100000) {
        world->Step();
        // The step just taken may have removed the splash or finished the loading. Both are
        // checked again before fill is read, since the bar may then be full or gone.
        if (!fill.Get() || boot->IsBootLoaded()) break;
        EXPECT_GE(fill->anchorMax.x, last);
        EXPECT_LT(fill->anchorMax.x, 1.f);
        last = fill->anchorMax.x;
        ++samples;
    }
    // The last sample before the end must be well along; a bar that stood near zero and then
    // jumped to full would pass the checks in the loop.
    EXPECT_GT(last, 0.8f);
    EXPECT_GT(samples, 100);  // three seconds of frames
    // The splash may be gone a frame before the boot calls itself loaded.
    ASSERT_TRUE(StepUntil([&] { return boot->IsBootLoaded(); }));
    EXPECT_FLOAT_EQ(boot->LoadingProgress(), 1.f);
}

// The ad guard's answer starts the ads whenever it comes; the boot starts them too, and the
// service starts once.
struct AdGuardCase {
    const char* name;
    // Seconds until the ad guard answers; a negative value means that it never does, and the test
    // then skips the wait for it.
    float delay;
    std::vector<std::string> order;
};

class AdGuardTest : public BootFixture, public testing::WithParamInterface<AdGuardCase> {};

TEST_P(AdGuardTest, AnswerBeforeOrAfterTheEndOfBootStartsTheAdsOnce) {
    const auto& c = GetParam();
    Launch(false, c.delay);
    ASSERT_TRUE(RunBoot());
    if (c.delay >= 0) {
        ASSERT_TRUE(StepUntil([&] { return boot->IsAdGuardInitialized(); })) << c.name;
    }
    // Extra stepping after both the boot and the answer gives a second start of the ads time to
    // show up in the trace, so that the count of one means something.
    world->Step(30);
    EXPECT_TRUE(InOrder(c.order)) << c.name;
    EXPECT_EQ(std::count(Steps().begin(), Steps().end(), "ads set up"), 1) << c.name;
    EXPECT_EQ(boot->IsAdGuardInitialized(), c.delay >= 0) << c.name;
    EXPECT_TRUE(Zandor::AdMediation::Instance()->IsInitialized()) << c.name;
}

// The last argument names each case after its name field, which is why those names hold letters
// only: the test framework does not accept blanks in them.
INSTANTIATE_TEST_SUITE_P(
    Answers, AdGuardTest,
    testing::Values(AdGuardCase{"beforeTheEnd",
                                0,
                                {"ad guard started", "ad guard answered during boot", "ads set up",
                                 "ads initialised", "booted"}},
                    AdGuardCase{"afterTheEnd",
                                5,
                                {"ad guard started", "ads set up", "ads initialised", "booted",
                                 "ad guard answered after boot"}},
                    AdGuardCase{
                        "never", -1, {"ad guard started", "ads set up", "ads initialised", "booted"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BootConversionTest, LifetimeValueBins) {
    // A value on an edge belongs to the lower bin: 0.001 is still 0 while 0.0015 is 1, and 0.01 is
    // 9 while 0.011 is 10. From 0.55 on the result stays at 63, even for 1000.
    const std::pair<float, int> cases[] = {{0.f, 0},     {0.001f, 0}, {0.0015f, 1}, {0.009f, 8}, {0.01f, 9},
                                           {0.011f, 10}, {0.55f, 63}, {0.551f, 63}, {1000.f, 63}};
    for (auto [value, bin] : cases)
        EXPECT_EQ(Zandor::Boot::ConversionBin(value), bin) << value;
}

// The conversion value follows the lifetime value during the first day after install only.
TEST_F(BootFixture, LifetimeChangesAreConvertedDuringTheFirstDayOnly) {
    // Ages are in milliseconds and a day is 86,400,000. The first case is ten seconds short of it,
    // which leaves time for the boot to run before the age is checked; the second has already
    // reached the limit.
    const std::pair<std::int64_t, bool> cases[] = {{86'390'000, true}, {86'400'000, false}};
    for (auto [age, converted] : cases) {
        // Each case needs its own launch, and the install time has to be saved between the end of
        // the last run and the start of the next, before the boot reads it.
        EndRun();
        Zandor::OfflineData::SetString(Zandor::Boot::INSTALL_TIME,
                                       std::to_string(Zandor::Utils::GetTimeStamp() - age));
        Launch(false);
        ASSERT_TRUE(RunBoot());
        // 0.0015 falls into bin 1, hence the "conversion value 1" looked for below. Marking the
        // value dirty does not convert it yet; the step that follows does.
        Zandor::AdMediation::AddVexoLTV(0.0015f);
        boot->MarkDirtyLTV();
        world->Step();
        EXPECT_EQ(Has("conversion value 1"), converted) << age;
    }
}

// The tracking pop-up names the game and, on its button, asks the boot and closes once answered;
// a second press does nothing more.
TEST_F(BootFixture, TheTrackingPopUpAsksTheBootAndClosesOnce) {
    Launch(false);
    ASSERT_TRUE(RunBoot());
    auto* ui = BoltfallGame::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    BoltfallGame::UIView* pushed = nullptr;
    ui->PushView("UI/Views/ATTPopup", BoltfallGame::UILayer::OVERLAY,
                 [&](BoltfallGame::UIView* v) { pushed = v; });
    // The view arrives through the callback, possibly frames later, and the manager must also have
    // finished the push before the pop-up is used.
    ASSERT_TRUE(StepUntil([&] { return pushed != nullptr && ui->IsReady(); }));
    auto* popup = dynamic_cast<BoltfallGame::ATTPopupView*>(pushed);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->context_1);
    EXPECT_NE(popup->context_1->text.find("Boltfall"), std::string::npos) << popup->context_1->text;
    // Both presses come without a step between them, so the second one reaches the pop-up while
    // the first is still being handled.
    popup->OnNextButtonPressed();
    popup->OnNextButtonPressed();
    EXPECT_TRUE(StepUntil([&] { return ui->IsLayerEmpty(BoltfallGame::UILayer::OVERLAY) && ui->IsReady(); }));
}

}  // namespace
}  // namespace boot_test
