// A level full of figures: twelve characters of the shipped templates walk in three chambers,
// bump into each other and the walls, fall onto their floors and look both ways whenever a pin
// would move (every half second here), with physics, animation and drawing at 540 x 960 on the
// software renderer. Goal: at most 4 ms per frame at the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/Game.h"

namespace {

using engine::World;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * p))];
}

struct Crowd {
    World world;
    BoltfallGame::Game* game = nullptr;

    static World::Options Options() {
        World::Options o;
        o.assetsDir = BOLTFALL_ASSETS_DIR;
        return o;
    }
    Crowd() : world(Options()) {
        engine::Log::SetEcho(false);
        if (!world.scenes().LoadScene("Scenes/Tests/Characters/Crowd")) return;
        world.Frame(World::kHeadlessInterval, true);
        game = world.FindObjectOfType<BoltfallGame::Game>();
        if (game) game->BeginGame(false);
        // Into the run: everyone has landed and turned.
        for (int i = 0; i < 60; ++i)
            world.Frame(World::kHeadlessInterval, true);
    }
};

void BM_CharacterCrowdFrame_540x960_12Characters(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.game) {
        state.SkipWithError("the crowd level did not load");
        return;
    }
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The sight rays of every figure, as after a pin action.
        if (++frame % 30 == 0)
            for (BoltfallGame::Character* c : crowd.world.FindObjectsOfType<BoltfallGame::Character>())
                c->ForceRayCastBothSide();
        crowd.world.Frame(World::kHeadlessInterval, true);
        const double t =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    int walking = 0;
    for (BoltfallGame::Character* c : crowd.world.FindObjectsOfType<BoltfallGame::Character>())
        walking += c->GetState() == BoltfallGame::Character::STATE::WALK ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CharacterCrowdFrame_540x960_12Characters)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
