// The liquid surface at 540 x 960 with 200 water drops settled in a chamber of the shipped water
// level, on the offscreen software renderer.
// Goals: the effect (down-sample, three blur passes, background copy, cut-out) costs at most 12
// plain copies of the 540 x 960 frame measured in the same run (about 1.5 ms at the 99th
// percentile), and a whole frame of the level (physics, renderers, effect) at most 6 ms at the
// 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "src/game/mechanics/LiquidSpawner.h"
#include "src/game/mechanics/MetaballCameraEffect.h"

namespace {

using namespace engine;
using BoltfallGame::Water2D::LiquidSpawner;
using BoltfallGame::Water2D::MetaballCameraEffect;

constexpr int kDrops = 200;

struct Level {
    World world{World::Options{BOLTFALL_ASSETS_DIR, 1, true}};
    MetaballCameraEffect* effect = nullptr;

    Level() {
        Log::SetEcho(false);
        world.GetOrAddSystem<RenderSystem>().SetResolution(540, 960);
        world.scenes().LoadScene("Scenes/Liquids/Water");
        for (LiquidSpawner* s : world.FindObjectsOfType<LiquidSpawner>())
            s->DropCount = kDrops;
        effect = world.FindObjectOfType<MetaballCameraEffect>();
        // Every drop released and settled; rendering on so that every cache is warm.
        for (int i = 0; i < kDrops + 240; ++i)
            world.Frame(World::kHeadlessInterval, i % 20 == 0);
        world.Frame(World::kHeadlessInterval, true);
    }
};

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * (v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[k];
}

void BM_LiquidSurface_540x960_200Drops_vsFrameCopy(benchmark::State& state) {
    Level level;
    auto& rs = level.world.GetOrAddSystem<RenderSystem>();
    RenderDevice& device = *rs.device();
    Graphics g(rs, device);
    // The drop camera's picture of the last frame, as the effect receives it.
    RenderTexture& drops = rs.CpuCanvas(540, 960);
    RenderTexture* frame = rs.GetTemporary(540, 960);
    g.Clear(*frame, Color(0.3f, 0.6f, 0.9f, 1));
    std::vector<double> effectMs, copyMs;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        g.Blit(*frame, rs.screen());
        device.Flush();
        copyMs.push_back(Ms(t0));
        t0 = std::chrono::steady_clock::now();
        level.effect->OnRenderImage(g, drops, rs.screen());
        device.Flush();
        const double ms = Ms(t0);
        effectMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    rs.ReleaseTemporary(frame);
    const double copy99 = Percentile(copyMs, 0.99), effect99 = Percentile(effectMs, 0.99);
    state.counters["effect_p50_ms"] = Percentile(effectMs, 0.5);
    state.counters["effect_p99_ms"] = effect99;
    state.counters["copy_p50_ms"] = Percentile(copyMs, 0.5);
    state.counters["copy_p99_ms"] = copy99;
    state.counters["effect_per_copy_p50"] =
        Percentile(effectMs, 0.5) / std::max(Percentile(copyMs, 0.5), 1e-6);
    state.counters["effect_per_copy_p99"] = effect99 / std::max(copy99, 1e-6);
}
BENCHMARK(BM_LiquidSurface_540x960_200Drops_vsFrameCopy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_LiquidLevelFrame_540x960_200Drops(benchmark::State& state) {
    Level level;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        level.world.Frame(World::kHeadlessInterval, true);
        const double t = Ms(t0);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_LiquidLevelFrame_540x960_200Drops)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
