#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "src/core/Utils.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/NativeServices.h"
#include "tests/net/TestHttpServer.h"
#include "tests/storage/TempDir.h"
#include "tests/support/ServicesRun.h"
#include "tests/support/WaitFor.h"

namespace services_test {

// Owns the routines a test starts.
class Host : public engine::Component {};

// What a test server saw: each request's path and body, in arrival order.
class RequestLog {
  public:
    void Add(const TestHttpServer::Request& r) {
        std::lock_guard lock(mutex_);
        requests_.push_back(r);
    }
    std::vector<TestHttpServer::Request> All() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<TestHttpServer::Request> To(const std::string& path) const {
        std::vector<TestHttpServer::Request> out;
        for (auto& r : All())
            if (r.path == path) out.push_back(r);
        return out;
    }
    std::size_t Count(const std::string& path) const { return To(path).size(); }

  private:
    mutable std::mutex mutex_;
    std::vector<TestHttpServer::Request> requests_;
};

// A fresh persistent data folder, the build's assets, a world with a host component, and every
// service singleton and stand-in reset, for each test; Restart() is a new run on the same data.
class ServicesFixture : public testing::Test {
  protected:
    void SetUp() override {
        engine::test::ServicesRun::Enter(data.path().string());
        ResetServices();
        // Connected whatever the machine's network: the servers of these tests are local.
        Zandor::NativeServices::SetHooks({.isInternetConnected = [] { return true; }});
        MakeWorld();
    }
    void TearDown() override {
        EndRun();
        engine::test::ServicesRun::Leave();
    }

    void MakeWorld() {
        engine::World::Options options;
        options.assetsDir = BOLTFALL_ASSETS_DIR;
        world = std::make_unique<engine::World>(options);
        host = world->CreateObject("Host")->AddComponent<Host>();
    }
    void EndRun() {
        world.reset();
        engine::Preferences::CloseDefault();
        ResetServices();
    }
    // A new run of the game on the same saved data.
    void Restart() {
        EndRun();
        MakeWorld();
    }
    static void ResetServices() { engine::test::ServicesRun::ResetServices(); }

    // Settings pointing at baseUrl ("" for none).
    static std::shared_ptr<Zandor::GameInfo> MakeGameInfo(const std::string& baseUrl) {
        auto info = std::make_shared<Zandor::GameInfo>();
        info->apiURL = Zandor::Utils::EncodeBase64(baseUrl);
        info->remoteConfigAPI = "rc/config";
        info->trackingEventAPI = "tracking/event";
        info->zandorToken = "test-token";
        info->buildNumber = "57";
        info->buildVersion = "1.2";
        info->bundleId = "com.boltfall.test";
        info->attributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        return info;
    }

    bool StepUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        return engine::test::StepUntil(*world, done, timeout);
    }
    // Steps frames for `seconds` of game time.
    void StepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds / engine::World::kHeadlessInterval + 0.5);
        for (int i = 0; i < frames; ++i)
            world->Step();
    }

    static nlohmann::json Body(const TestHttpServer::Request& r) { return nlohmann::json::parse(r.body); }

    TempDir data;
    std::unique_ptr<engine::World> world;
    Host* host = nullptr;
};

}  // namespace services_test
