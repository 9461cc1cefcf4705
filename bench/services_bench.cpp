// What the maker services add to a frame: tracking while it records and sends to a local server,
// against the same world without it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "src/core/Utils.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/TrackingManager.h"
#include "tests/net/TestHttpServer.h"

namespace {

struct DataFolder {
    DataFolder() {
        path = std::filesystem::temp_directory_path() / ("boltfall-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::Paths::SetPersistentDataPath(path.string());
        engine::Log::SetEcho(false);
    }
    ~DataFolder() {
        engine::Preferences::CloseDefault();
        engine::Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

std::shared_ptr<Zandor::GameInfo> Info(const std::string& base) {
    auto info = std::make_shared<Zandor::GameInfo>();
    info->apiURL = Zandor::Utils::EncodeBase64(base);
    info->trackingEventAPI = "tracking/event";
    info->buildNumber = "1";
    info->buildVersion = "bench";
    return info;
}

// The frame the game would run without tracking: one event-less world.
void BM_FrameWithoutTracking(benchmark::State& state) {
    DataFolder folder;
    engine::World world;
    world.CreateObject("Host");
    world.Step(2);
    for (auto _ : state)
        world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithoutTracking)->Unit(benchmark::kMicrosecond);

// Batches of five posted to a local server as they fill, the offline file rewritten at the end of
// every frame that recorded or delivered events. The argument is the frames between two events:
// 20 is three events a second (a busy player), 5 is twelve a second, more than the one batch a
// second the sender delivers, so the queue and its file grow for as long as it runs.
void BM_FrameWhileTrackingSends(benchmark::State& state) {
    const long every = state.range(0);
    DataFolder folder;
    TestHttpServer server([](const TestHttpServer::Request&) { return TestHttpServer::Response{}; });
    engine::World world;
    Zandor::DeviceInfo::DestroyInstance();
    Zandor::DeviceInfo::Instance().Init(nullptr);
    Zandor::TrackingManager& tracking = *Zandor::TrackingManager::Instance();
    tracking.Initialize(Info(server.Url("/")));
    tracking.SetZDUID(Zandor::DeviceInfo::Instance().ZDUID());
    world.Step(2);
    long n = 0;
    for (auto _ : state) {
        if (n % every == 0)
            tracking.SendEvent("completed_level_" + std::to_string(n % 40), "Level" + std::to_string(n));
        ++n;
        world.Frame(1.0 / 60);
    }
    state.counters["batches"] = static_cast<double>(server.requestCount());
    state.counters["pending"] = static_cast<double>(tracking.PendingEvents().size());
}
BENCHMARK(BM_FrameWhileTrackingSends)->Arg(20)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The worst case of the offline file: the server unreachable and the queue at its cap, so every
// event rewrites three thousand of them.
void BM_FrameRecordingIntoAFullOfflineQueue(benchmark::State& state) {
    DataFolder folder;
    engine::World world;
    Zandor::DeviceInfo::DestroyInstance();
    Zandor::DeviceInfo::Instance().Init(nullptr);
    Zandor::TrackingManager& tracking = *Zandor::TrackingManager::Instance();
    tracking.Initialize(Info(""));
    for (std::size_t i = 0; i < Zandor::TrackingManager::MAX_QUEUE; ++i)
        tracking.SendEvent("e", std::to_string(i));
    world.Step(2);
    long n = 0;
    for (auto _ : state) {
        tracking.SendEvent("e", std::to_string(n++));
        world.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_FrameRecordingIntoAFullOfflineQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
