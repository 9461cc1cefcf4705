#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "src/ads/AdMediation.h"
#include "src/services/DeviceInfo.h"
#include "src/services/TrackingManager.h"
#include "tests/storage/TempDir.h"

namespace ads_test {

// A fresh data folder and stand-in network per test, a world driven by the headless clock, and
// the mediation made from its component; Restart() is a new run on the same saved data.
class AdsFixture : public testing::Test {
  protected:
    using Format = sdk::HouseAdNetwork::Format;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(data.path().string());
        sdk::HouseAdNetwork::Reset();
        MakeWorld();
    }
    void TearDown() override {
        EndRun();
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }
    void MakeWorld() {
        engine::World::Options options;
        options.loadSettings = false;
        world = std::make_unique<engine::World>(options);
        world->GetOrAddSystem<sdk::AdNetworkDriver>();
        ads = world->CreateObject("AdMediation")->AddComponent<Zandor::AdMediation>();
    }
    void EndRun() {
        world.reset();
        engine::Preferences::CloseDefault();
        Zandor::DeviceInfo::DestroyInstance();
        sdk::AdNetworkDriver::ClearTickers();
        sdk::HouseAdNetwork::Reset();
    }
    void Restart() {
        EndRun();
        MakeWorld();
    }

    sdk::HouseAdNetwork& net() { return sdk::HouseAdNetwork::Get(); }
    int Requests(Format f) { return net().State(f).requests; }

    void StepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds / engine::World::kHeadlessInterval + 0.5);
        for (int i = 0; i < frames; ++i)
            world->Step();
    }
    // Steps until done() or `limit` seconds of game time; the seconds it took, or nullopt.
    std::optional<double> SecondsUntil(const std::function<bool()>& done, double limit) {
        const double start = world->clock().unscaledTime;
        while (!done()) {
            if (world->clock().unscaledTime - start > limit) return std::nullopt;
            world->Step();
        }
        return world->clock().unscaledTime - start;
    }

    // Tracking events recorded so far with this name (value, level).
    std::vector<Zandor::TrackingEvent> Events(const std::string& name) {
        std::vector<Zandor::TrackingEvent> out;
        for (auto& e : Zandor::TrackingManager::Instance()->PendingEvents())
            if (e.eventName == name) out.push_back(e);
        return out;
    }

    TempDir data;
    std::unique_ptr<engine::World> world;
    Zandor::AdMediation* ads = nullptr;
};

}  // namespace ads_test
