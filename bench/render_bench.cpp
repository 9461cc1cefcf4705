// A busy frame on the offscreen software backend at 540 x 960: 300 shapes (rectangles, rounded
// rectangles, circles, capsules; fills, gradients, outlines) and 150 soft circles (particles).
// Goal: at most 4 ms per frame at the median. The first frames rasterise the shapes and are left
// out (warm-up); separate cases measure a frame in which every shape changes its look, one in which
// every shape changes its size (a pulse, a growing effect), and dissolving figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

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
void TimedFrame(World& world, benchmark::State& state, std::vector<double>& ms) {
    const auto t0 = std::chrono::steady_clock::now();
    world.Frame(World::kHeadlessInterval, true);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
}

void BM_SoftwareFrame_300Shapes_150SoftCircles(benchmark::State& state) {
    Scene scene;
    std::vector<double> ms;
    for (auto _ : state) {
        TimedFrame(scene.world, state, ms);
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
    int frame = 0;
    for (auto _ : state) {
        // A radius never drawn before: rasterised pictures are kept by look, so a repeated one
        // would be drawn from the cache.
        ++frame;
        for (auto* s : scene.shapes)
            s->style.cornerRadius = 0.1f + frame * 1e-5f;
        TimedFrame(scene.world, state, ms);
    }
    ReportMedian(state, ms);
}
BENCHMARK(BM_SoftwareFrame_AllShapesRebaked)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every shape changes its size each frame, each at its own pace (animated views, growing effects).
// Goal: at most 4 ms per frame at the median.
void BM_SoftwareFrame_AllShapesResized(benchmark::State& state) {
    Scene scene;
    std::vector<Vec2> base;
    for (auto* s : scene.shapes)
        base.push_back(s->style.size);
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < scene.shapes.size(); ++i) {
            const float pulse = 1.f + 0.25f * std::sin(frame * 0.07f + static_cast<float>(i));
            scene.shapes[i]->style.size = base[i] * pulse;
        }
        TimedFrame(scene.world, state, ms);
    }
    ReportMedian(state, ms);
    int bakes = 0;
    for (auto* s : scene.shapes)
        bakes += s->bakeCount();
    state.counters["bakes_per_frame"] = static_cast<double>(bakes) / std::max(frame, 1);
}
BENCHMARK(BM_SoftwareFrame_AllShapesResized)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Four 256 x 512 figures with a dissolving material each, drawn 1:1 on the offscreen device.
struct Figures {
    World world{World::Options{"", 7, false}};
    std::vector<MaterialRef> materials;

    Figures() {
        Log::SetEcho(false);
        world.GetOrAddSystem<RenderSystem>().SetResolution(540, 960);
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 pixels per unit
        Image picture(256, 512);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const float dx = (x - 128) / 128.f, dy = (y - 256) / 256.f;
                const bool inside = dx * dx + dy * dy < 1;
                picture.At(x, y) = inside ? PackColor(Color(0.9f, 0.4f + 0.3f * dy, 0.3f, 1)) : 0u;
            }
        auto texture = std::make_shared<Texture>("figure", std::move(picture));
        const Vec2 places[] = {{-1.3f, 2.4f}, {1.3f, 2.4f}, {-1.3f, -2.4f}, {1.3f, -2.4f}};
        for (const Vec2& at : places) {
            GameObject* o = world.CreateObject("Figure");
            o->transform().SetPosition({at.x, at.y, 0});
            auto* sprite = o->AddComponent<SpriteRenderer>();
            sprite->sprite = texture;
            MaterialRef m = sprite->material();
            m->EnableKeyword("ENABLE_DISSOLVE");
            m->SetColor("_EdgeColor", Color(1, 0.8f, 0.2f, 1));
            m->SetFloat("_Amount", 0.3f);
            materials.push_back(m);
        }
        for (int i = 0; i < 3; ++i)
            world.Frame(World::kHeadlessInterval, true);
    }
};

// The same figures standing still (the amount does not change): the reference for the next case.
void BM_SoftwareFrame_FourFiguresStill(benchmark::State& state) {
    Figures scene;
    std::vector<double> ms;
    for (auto _ : state) {
        TimedFrame(scene.world, state, ms);
    }
    ReportMedian(state, ms);
}
BENCHMARK(BM_SoftwareFrame_FourFiguresStill)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The figures dissolving: the amount changes every frame. Goal: at most 2 ms over the still case.
void BM_SoftwareFrame_FourFiguresDissolving(benchmark::State& state) {
    Figures scene;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        const float amount = static_cast<float>(++frame % 120) / 120.f;
        for (auto& m : scene.materials)
            m->SetFloat("_Amount", amount);
        TimedFrame(scene.world, state, ms);
    }
    ReportMedian(state, ms);
}
BENCHMARK(BM_SoftwareFrame_FourFiguresDissolving)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
