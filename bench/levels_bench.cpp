// The shipped levels through the level tool's session and solver:
//   - speed: each level played through its winning order on one core, game time over wall time;
//     goal: the heaviest level at least 50 times faster than real time;
//   - solve: every order of every level searched, two processes at once; goal: at most 10 minutes;
//   - load: a level from its file to its first drawn frame (540 x 960), again and again; goal: at
//     most 20 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapePictureCache.h"
#include "tools/level/LevelOrders.h"
#include "tools/level/LevelSession.h"
#include "tools/level/LevelSolver.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace leveltool;

std::vector<std::string> ShippedLevels() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    engine::World probe(o);
    std::vector<std::string> out;
    for (const std::string& s : probe.settings().buildScenes)
        if (s.starts_with("Scenes/Levels/")) out.push_back(s);
    return out;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void BM_HeaviestLevelSpeed(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto levels = ShippedLevels();
    double slowest = 1e9;
    std::size_t slowestIndex = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            LevelSession s;
            std::string error;
            LevelOrders orders;
            if (!s.Load(BOLTFALL_ASSETS_DIR, levels[i], &error) ||
                !LevelOrders::Read(std::string(BOLTFALL_ASSETS_DIR) + "/" + levels[i] + ".orders.json",
                                   orders, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            std::vector<Step> steps;
            for (const std::string& n : orders.win)
                steps.push_back({s.Find(n), -1});
            const auto start = Clock::now();
            Play(s, steps, 12);
            const double ratio = s.time() / Seconds(start);
            if (ratio < slowest) {
                slowest = ratio;
                slowestIndex = i;
            }
        }
    }
    state.counters["slowest_x_realtime"] = slowest;
    state.counters["slowest_level"] = static_cast<double>(slowestIndex + 1);
}
BENCHMARK(BM_HeaviestLevelSpeed)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SolveEveryLevelOnTwoCores(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto levels = ShippedLevels();
    std::uint64_t orders = 0;
    for (auto _ : state) {
        for (const std::string& level : levels) {
            LevelSession s;
            std::string error;
            if (!s.Load(BOLTFALL_ASSETS_DIR, level, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            LevelSolver::Options o;
            o.jobs = 2;
            orders += LevelSolver::Solve(s, o).total();
        }
    }
    state.counters["orders"] = static_cast<double>(orders);
}
BENCHMARK(BM_SolveEveryLevelOnTwoCores)->Iterations(1)->Unit(benchmark::kSecond);

// As the game does it: one world, each level scene read from its file and swapped in, its
// controller's first frame run and the picture drawn.
void BM_LevelLoadToFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto levels = ShippedLevels();
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    engine::World world(o);
    world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
    std::vector<double> ms;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!world.scenes().LoadScene(levels[next++ % levels.size()])) {
            state.SkipWithError("a level did not load");
            return;
        }
        world.Step(1, true);
        ms.push_back(Seconds(start) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    // What the load keeps between levels: the shape pictures (all, and those no shape holds).
    state.counters["pictures_mb"] = engine::ShapePictureCache::Shared().bytes() / 1048576.0;
    state.counters["idle_pictures_mb"] = engine::ShapePictureCache::Shared().idleBytes() / 1048576.0;
}
BENCHMARK(BM_LevelLoadToFirstFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
