// A busy frame on the offscreen software backend at 540 x 960: 300 shapes (rectangles, rounded
// rectangles, circles, capsules; fills, gradients, outlines) and 150 soft circles (particles).
// Goal: at most 4 ms per frame at the median. The first frames rasterise the shapes and are left
// out (warm-up); a separate case measures a frame in which every shape re-rasterises.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"

namespace {

using namespace engine;

struct Scene {
    World world{World::Options{"", 7, false}};
    std::vector<ShapeRenderer*> shapes;

    Scene() {
        Log::SetEcho(false);
        world.GetOrAddSystem<RenderSystem>().SetResolution(540, 960);
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 8;
        Random& rng = world.random();
        const ShapeKind kinds[] = {ShapeKind::Rectangle, ShapeKind::RoundedRectangle, ShapeKind::Circle,
                                   ShapeKind::Capsule};
        for (int i = 0; i < 300; ++i) {
            GameObject* o = world.CreateObject("Shape");
            o->transform().SetPosition({rng.Range(-4.f, 4.f), rng.Range(-7.5f, 7.5f), 0});
            auto* s = o->AddComponent<ShapeRenderer>();
            s->style.kind = kinds[i % 4];
            s->style.size = {rng.Range(0.4f, 1.6f), rng.Range(0.4f, 1.6f)};
            s->style.fillColor = Color(rng.Value(), rng.Value(), rng.Value(), 1);
            s->style.gradient = i % 2 == 0;
            s->style.gradientColor = Color(1, 1, 1, 1);
            s->style.outlineWidth = i % 3 == 0 ? 0.06f : 0.f;
            s->sortingOrder = i % 7;
            shapes.push_back(s);
        }
        GameObject* fx = world.CreateObject("Soft circles");
        auto* p = fx->AddComponent<ParticleEffect>();
        p->Stop();
        p->maxParticles = 150;
        p->lifetime = {1e6f, 1e6f};
        p->speed = {0.f, 0.05f};
        p->size = {0.2f, 0.8f};
        p->shapeRadius = 7;
        p->startColor = p->endColor = Color(1, 0.9f, 0.6f, 0.8f);
        p->Emit(150);
        for (int i = 0; i < 3; ++i)
            world.Frame(World::kHeadlessInterval, true);
    }
};

void ReportMedian(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
}

// One rendered frame, its time reported to the benchmark and kept for the median.
void TimedFrame(Scene& scene, benchmark::State& state, std::vector<double>& ms) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.world.Frame(World::kHeadlessInterval, true);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
}

void BM_SoftwareFrame_300Shapes_150SoftCircles(benchmark::State& state) {
    Scene scene;
    std::vector<double> ms;
    for (auto _ : state) {
        TimedFrame(scene, state, ms);
    }
    ReportMedian(state, ms);
}
BENCHMARK(BM_SoftwareFrame_300Shapes_150SoftCircles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Every shape changes its look each frame (worst case: everything re-rasterised).
void BM_SoftwareFrame_AllShapesRebaked(benchmark::State& state) {
    Scene scene;
    std::vector<double> ms;
    float grow = 0;
    for (auto _ : state) {
        grow = grow > 0.5f ? 0 : grow + 0.01f;
        for (auto* s : scene.shapes)
            s->style.cornerRadius = 0.1f + grow * 0.2f;
        TimedFrame(scene, state, ms);
    }
    ReportMedian(state, ms);
}
BENCHMARK(BM_SoftwareFrame_AllShapesRebaked)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
