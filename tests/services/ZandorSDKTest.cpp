// The native bridge over the desktop plugin: fixed answers, sound mode, installed applications,
// network and toasts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "sdk/native/DesktopActivity.h"
#include "sdk/native/MuteDetector.h"
#include "sdk/native/Toast.h"
#include "src/services/ZandorSDK.h"
#include "tests/storage/TempDir.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/WaitFor.h"

using Zandor::ZandorSDK;

using engine::test::Frames;

namespace {

// The SDK is reached through static functions, so its state would carry over between tests; Reset
// runs before and after each one to prevent that, with log echo off for the same span.
class ZandorSDKTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ZandorSDK::Reset();
    }
    void TearDown() override {
        ZandorSDK::Reset();
        engine::Log::SetEcho(true);
    }
    static engine::World::Options Assets() {
        engine::World::Options o;
        o.assetsDir = BOLTFALL_ASSETS_DIR;
        return o;
    }
    // The activity takes the world by reference. Members are destroyed in reverse order, so
    // declaring the world first makes the activity go before the world it uses.
    engine::World world{Assets()};
    std::unique_ptr<sdk::DesktopActivity> activity =
        std::make_unique<sdk::DesktopActivity>(world, sdk::DesktopContext{});
};

TEST_F(ZandorSDKTest, FixedAnswersOfTheDesktop) {
    EXPECT_EQ(ZandorSDK::GetVersion(), "0.7.9_sub");
    EXPECT_EQ(ZandorSDK::GetAuthorizationTrackingStatus(), Zandor::AuthorizationTrackingStatus::AUTHORIZED);
    // The number is checked beside the name, so renumbering the enum fails here even if the name
    // still matches.
    EXPECT_EQ(static_cast<int>(ZandorSDK::GetAuthorizationTrackingStatus()), 3);
    EXPECT_FALSE(ZandorSDK::IsAdvertisingTrackingEnabled());
    EXPECT_FALSE(ZandorSDK::IsOtherAudioSourcesPlaying());
    EXPECT_EQ(ZandorSDK::GetAdvertisingIdentifier(), "") << "the identity service then makes its own";
    ZandorSDK::RequestAuthorizationTracking();
    ZandorSDK::ShowReview();
    ZandorSDK::SkAdNetworkUpdateConversionValue(4);
    ZandorSDK::SkAdNetworkRegisterAppForNetworkAttribution();
}

TEST_F(ZandorSDKTest, CountryComesFromTheProgramsLocale) {
    // Replacing the lookup makes the answer independent of the machine. Names other than LANG read
    // as empty, and sv_SE.UTF-8 gives the part between underscore and dot.
    activity->context().environment = [](std::string_view name) {
        return name == "LANG" ? std::string("sv_SE.UTF-8") : std::string();
    };
    EXPECT_EQ(ZandorSDK::GetCountryCode(), "SE");
}

class ModeProbe : public engine::Component {
  public:
    std::vector<std::string> modes;
    void OnSoundModeChanged(const std::string& mode) { modes.push_back(mode); }
};
ENGINE_REGISTER_COMPONENT(ModeProbe, "SoundModeProbe");
ENGINE_REGISTER_METHOD(ModeProbe, OnSoundModeChanged);

TEST_F(ZandorSDKTest, SoundModeBeforeAndAfterTheDetectorIsSetUp) {
    EXPECT_EQ(ZandorSDK::GetSoundMode(), "");
    ZandorSDK::StartListeningSoundModeChange();  // nothing to listen with yet
    ZandorSDK::StopListeningSoundModeChange();
    EXPECT_EQ(ZandorSDK::SoundModeDetector(), nullptr);

    // Nothing here hands the probe to the SDK: the report reaches it through the boot object's
    // name and the method registered above, so both have to stay as they are.
    auto* boot = world.CreateObject(sdk::kBootObjectName)->AddComponent<ModeProbe>();
    ZandorSDK::SetupSoundModeDetector();
    EXPECT_EQ(ZandorSDK::GetSoundMode(), "normal");
    ZandorSDK::StartListeningSoundModeChange();
    ZandorSDK::SoundModeDetector()->ReportSoundModeChange("silent");
    EXPECT_TRUE(boot->modes.empty()) << "messages wait for the next frame";
    world.Step();
    EXPECT_EQ(boot->modes, std::vector<std::string>{"silent"});
    EXPECT_EQ(ZandorSDK::GetSoundMode(), "silent");
}

TEST_F(ZandorSDKTest, AppInstalledWithAndWithoutADesktopEntry) {
    TempDir xdg;
    std::filesystem::create_directories(xdg.path() / "applications");
    std::ofstream(xdg.path() / "applications" / "com.zandor.pinrescue.desktop") << "[Desktop Entry]\n";
    activity->context().environment = [&](std::string_view name) {
        if (name == "XDG_DATA_HOME") return xdg.path().string();
        // This folder is never created, so applications installed on the machine cannot influence
        // the answers.
        if (name == "XDG_DATA_DIRS") return (xdg.path() / "none").string();
        return std::string();
    };
    engine::LogCapture log;
    EXPECT_TRUE(ZandorSDK::IsAppInstalled("com.zandor.pinrescue"));
    EXPECT_FALSE(ZandorSDK::IsAppInstalled("com.zandor.other"));
    // Joined to the applications folder, this id would lead back to the entry that does exist. A
    // false answer therefore shows that the path is refused, not that a file was lacking.
    EXPECT_FALSE(ZandorSDK::IsAppInstalled("../applications/com.zandor.pinrescue"));
    EXPECT_EQ(log.Errors() + log.Warnings(), 0) << "not installed is an answer, not an error: " << log.Text();
}

TEST_F(ZandorSDKTest, InternetFollowsTheRoutesUnlessOffline) {
    TempDir dir;
    // A header row and one route in the layout of the Linux route table. Destination and mask are
    // both 00000000, which makes it a default route.
    std::ofstream(dir / "route") << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                    "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n";
    std::ofstream(dir / "empty") << "";
    activity->context().routeTables = {dir / "route"};
    EXPECT_TRUE(ZandorSDK::IsInternetConnected());
    // The default route is still in place, so false comes from the flag alone. The flag is cleared
    // before the empty table is tried, so that the last false comes from the table alone.
    activity->context().offline = true;
    EXPECT_FALSE(ZandorSDK::IsInternetConnected()) << "--offline";
    activity->context().offline = false;
    activity->context().routeTables = {dir / "empty"};
    EXPECT_FALSE(ZandorSDK::IsInternetConnected());
}

TEST_F(ZandorSDKTest, TwoToastsInARowShareOneNoticeAndTheSecondTextWins) {
    ZandorSDK::ShowToast("Level unlocked");
    ZandorSDK::ShowToast("No internet connection");
    EXPECT_EQ(world.FindObjectOfType<sdk::ToastView>(true), nullptr) << "shown between frames, not at once";
    world.Step();
    auto views = world.FindObjectsOfType<sdk::ToastView>(true);
    ASSERT_EQ(views.size(), 1u);
    sdk::ToastView* view = views[0];
    EXPECT_EQ(view->text(), "No internet connection");
    EXPECT_EQ(view->label->text, "No internet connection");
    EXPECT_TRUE(view->IsShowing());

    // One of the earlier toast's two seconds passes before the next replaces it. The remaining
    // time must return to about 2.0 instead of 1.0; the tolerance leaves room for the frame just
    // stepped.
    world.Step(Frames(1.0));
    ZandorSDK::ShowToast("Saved");
    world.Step();
    EXPECT_EQ(world.FindObjectsOfType<sdk::ToastView>(true).size(), 1u);
    EXPECT_EQ(view->label->text, "Saved");
    EXPECT_NEAR(view->remaining(), 2.0, 0.05) << "a new toast gets its own two seconds";
    // After half a second about 1.5 remain and the notice is still fully opaque. Another 1.6 make
    // 2.1 in total, past the two seconds, so it must be hidden.
    world.Step(Frames(0.5));
    EXPECT_FLOAT_EQ(view->group->alpha, 1.f);
    world.Step(Frames(1.6));
    EXPECT_FALSE(view->IsShowing());
    EXPECT_EQ(view->group->alpha, 0.f);
}

TEST_F(ZandorSDKTest, ToastFromAnotherThreadIsShownOnTheMainThread) {
    // The thread is joined before the world steps, so nothing runs in parallel with the frames.
    // What is tested is that a request queued on one thread is carried out on another.
    std::thread([] { ZandorSDK::ShowToast("Reward received"); }).join();
    sdk::ToastView* view = nullptr;
    ASSERT_TRUE(engine::test::StepUntil(world, [&] {
        view = world.FindObjectOfType<sdk::ToastView>(true);
        return view && view->IsShowing();
    }));
    EXPECT_EQ(view->text(), "Reward received");
}

TEST_F(ZandorSDKTest, ToastWithoutAProgramIsLoggedNotShown) {
    ZandorSDK::ShowToast("first");
    activity.reset();  // the program ended before its queue ran
    // Capture starts after the activity is gone, so it covers the step that runs the queue holding
    // "first" as well as the later call made with no activity at all.
    engine::LogCapture log;
    world.Step();
    ZandorSDK::ShowToast("late");
    world.Step();
    EXPECT_EQ(world.FindObjectOfType<sdk::ToastView>(true), nullptr);
    EXPECT_TRUE(log.Contains("late")) << log.Text();
}

}  // namespace
