#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "sdk/ads/AudioAdService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/native/DesktopActivity.h"
#include "src/boot/BootExt.h"
#include "src/services/NativeServices.h"
#include "src/services/ZandorSDK.h"
#include "tests/storage/TempDir.h"
#include "tests/support/ServicesRun.h"
#include "tests/support/WaitFor.h"

namespace boot_test {

// The shipped boot scene in a headless world, on a fresh data folder, with the program's activity
// and the stand-in ad networks; `online` decides what the connection checks answer. Restart() is
// a later launch on the same saved data.
class BootFixture : public testing::Test {
  protected:
    void SetUp() override {
        engine::test::ServicesRun::Enter(data.path().string());
        ResetServices();
    }
    void TearDown() override {
        EndRun();
        engine::test::ServicesRun::Leave();
    }

    // Starts the boot scene; the ad guard answers `adguardDelay` seconds after it is started.
    void Launch(bool online, float adguardDelay = 1.f) {
        connected = online;
        Zandor::NativeServices::SetHooks({.isInternetConnected = [this] { return connected; }});
        sdk::HouseAdNetwork::Get().settings.adguardInitDelay = adguardDelay;
        engine::World::Options options;
        options.assetsDir = BOLTFALL_ASSETS_DIR;
        world = std::make_unique<engine::World>(options);
        world->GetOrAddSystem<sdk::AdNetworkDriver>();
        activity = std::make_unique<sdk::DesktopActivity>(*world, sdk::DesktopContext{});
        ASSERT_TRUE(world->scenes().LoadScene("Scenes/Boot"));
        world->Step();
        boot = dynamic_cast<BoltfallGame::BootExt*>(Zandor::Boot::Instance());
        ASSERT_NE(boot, nullptr);
    }
    bool StepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        return engine::test::StepUntil(*world, done, timeout);
    }
    bool RunBoot() {
        return StepUntil([&] { return boot->IsBootFinished(); });
    }
    void EndRun() {
        activity.reset();
        world.reset();
        boot = nullptr;
        engine::Preferences::CloseDefault();
        ResetServices();
    }
    void Restart(bool online, float adguardDelay = 1.f) {
        EndRun();
        Launch(online, adguardDelay);
    }
    // The services' singletons, and those of the boot: the native plugin bridge and the ad stand-ins.
    static void ResetServices() {
        engine::test::ServicesRun::ResetServices();
        Zandor::ZandorSDK::Reset();
        sdk::AdNetworkDriver::ClearTickers();
        sdk::HouseAdNetwork::Reset();
        sdk::AudioAdService::Reset();
        sdk::AdguardPlugin::Reset();
        sdk::ExtraAdNetwork::Reset();
    }

    const std::vector<std::string>& Steps() const { return boot->Steps(); }
    bool Has(const std::string& step) const {
        return std::find(Steps().begin(), Steps().end(), step) != Steps().end();
    }
    // Where a step first appears in the trace (the trace's size when it is not there).
    std::size_t At(const std::string& step) const {
        return static_cast<std::size_t>(std::find(Steps().begin(), Steps().end(), step) - Steps().begin());
    }
    // The listed steps all appear, in this order (others may come between them).
    ::testing::AssertionResult InOrder(const std::vector<std::string>& expected) const {
        std::size_t from = 0;
        for (const auto& step : expected) {
            auto it = std::find(Steps().begin() + static_cast<std::ptrdiff_t>(from), Steps().end(), step);
            if (it == Steps().end()) {
                std::string trace;
                for (const auto& s : Steps())
                    trace += "\n  " + s;
                return ::testing::AssertionFailure()
                       << "'" << step << "' missing or out of order in:" << trace;
            }
            from = static_cast<std::size_t>(it - Steps().begin()) + 1;
        }
        return ::testing::AssertionSuccess();
    }

    TempDir data;
    bool connected = false;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<sdk::DesktopActivity> activity;
    BoltfallGame::BootExt* boot = nullptr;
};

}  // namespace boot_test
