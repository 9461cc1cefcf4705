// 2D physics step cost: 200 dynamic circles (radius 0.1) poured into a container of 30 static
// boxes, stepped at 50 Hz for 600 steps (the pour, the pile and its settling), through the engine
// and through Box2D directly on the same scene in the same run. Prints mean and p99 step cost and
// the engine/raw ratio at the end.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// 600 steps of 0.02 s are 12 s of simulated time for each pour.
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;

// Centre and full size. Box2D's SetAsBox takes half sizes, so the raw scene halves w and h, while
// the engine collider is given them whole.
struct Placement {
    float x, y, w, h;
};

// The floor tiles span x from -1.5 to 1.5 with their top at 0.05. The side columns, centred at
// 1.55 either way and 0.1 wide, have their inner faces at 1.5 and rise from 0.05 to 3.05, so the
// container closes without gaps.
std::vector<Placement> Walls() {
    std::vector<Placement> out;
    for (int i = 0; i < 10; ++i)
        out.push_back({-1.35f + 0.3f * i, 0, 0.3f, 0.1f});
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 10; ++k)
            out.push_back({side ? 1.55f : -1.55f, 0.2f + 0.3f * k, 0.1f, 0.3f});
    return out;
}

// Rows of ten, 20 rows for 200 circles, starting above the walls. The i % 7 term shifts circles
// sideways so that they do not stack in exact columns. Circle 13: x = -1.2 + 0.75 + 0.06 = -0.39,
// y = 3.5 + 0.25 = 3.75.
b2Vec2 CirclePos(int i) {
    return {-1.2f + 0.25f * (i % 10) + 0.01f * (i % 7), 3.5f + 0.25f * (i / 10)};
}

// Filled under the keys "raw", "wrapper" and "frame", and kept after each benchmark ends because
// main builds its table from it.
std::map<std::string, std::vector<double>> g_samples;  // microseconds per step

template <class StepFn>
void Measure(benchmark::State& state, const std::string& name, StepFn&& step) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    step();
    const auto t1 = Clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    g_samples[name].push_back(us);
}

// Works on a sorted copy. 12,000 samples put the 99th percentile at index 11,880. A mean of 50 us
// against a step of 20,000 us gives 400 times real time.
void Report(benchmark::State& state, const std::string& name) {
    auto v = g_samples[name];
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.99))];
    state.counters["x_realtime"] = kDt * 1e6 / mean;
}

void BM_RawBox2D(benchmark::State& state) {
    for (auto _ : state) {
        // A new world for each iteration, so each one times the same pour from the start and not
        // an already settled pile.
        b2World world({0, -9.81f});
        for (const Placement& p : Walls()) {
            b2BodyDef def;
            def.position.Set(p.x, p.y);
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(p.w / 2, p.h / 2);
            b2FixtureDef f;
            f.shape = &box;
            f.friction = 0.4f;
            // The fixture keeps its own clone of the shape, so the local box may go out of scope.
            b->CreateFixture(&f);
        }
        for (int i = 0; i < 200; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = CirclePos(i);
            // Damping, friction and density are written out here, while the engine scene below
            // sets none of them. The two scenes match only as long as the engine's defaults equal
            // these values.
            def.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = 0.1f;
            b2FixtureDef f;
            f.shape = &c;
            f.density = 1;
            f.friction = 0.4f;
            b->CreateFixture(&f);
        }
        double total = 0;
        for (int s = 0; s < kSteps; ++s) {
            const auto t0 = std::chrono::steady_clock::now();
            // 8 velocity and 3 position iterations. The engine must use the same counts for the
            // ratio to compare equal work.
            world.Step(kDt, 8, 3);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            g_samples["raw"].push_back(us);
            total += us;
        }
        // Sum of the step times alone, converted from microseconds to seconds; building the scene
        // is left out.
        state.SetIterationTime(total * 1e-6);
    }
    Report(state, "raw");
}

// The engine's scene: objects with Rigidbody2D and colliders, stepped by the frame loop.
// byFrame: time whole frames (hooks, transforms, physics); otherwise only the physics step.
void Engine(benchmark::State& state, bool byFrame) {
    const std::string name = byFrame ? "frame" : "wrapper";
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        engine::World world(engine::World::Options{"", 1, false});
        // Same step length as the raw run. FixedStep is passed no length, and a frame of kDt then
        // spans exactly one fixed step.
        world.clock().fixedDeltaTime = kDt;
        for (const Placement& p : Walls()) {
            // Walls get a collider but no Rigidbody2D, as counterpart to the raw scene's static
            // bodies.
            engine::GameObject* o = world.CreateObject("Wall");
            o->transform().SetPosition({p.x, p.y, 0});
            o->AddComponent<engine::BoxCollider2D>()->SetSize({p.w, p.h});
        }
        for (int i = 0; i < 200; ++i) {
            engine::GameObject* o = world.CreateObject("Circle");
            const b2Vec2 pos = CirclePos(i);
            o->transform().SetPosition({pos.x, pos.y, 0});
            o->AddComponent<engine::Rigidbody2D>();
            o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        }
        engine::Physics2D& physics = engine::Physics2D::Of(world);
        double total = 0;
        for (int s = 0; s < kSteps; ++s) {
            const auto t0 = std::chrono::steady_clock::now();
            if (byFrame)
                world.Frame(kDt);
            else
                physics.FixedStep(world);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            g_samples[name].push_back(us);
            total += us;
        }
        state.SetIterationTime(total * 1e-6);
    }
    Report(state, name);
}

void BM_EngineStep(benchmark::State& state) {
    Engine(state, false);
}
void BM_EngineFrame(benchmark::State& state) {
    Engine(state, true);
}

BENCHMARK(BM_RawBox2D)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStep)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
// The raw case runs once more after the engine cases, so a slow drift in machine speed shows up
// between the two. Both add to the "raw" samples, so this run's counters cover 24,000 steps, not
// 12,000.
BENCHMARK(BM_RawBox2D)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->Name("BM_RawBox2D/again");

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / v.size();
}

}  // namespace

// Written out in place of BENCHMARK_MAIN because the table needs the samples of all cases after
// they have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Mean gives 0 for an empty list, as when a filter leaves the raw cases out. The table is then
    // skipped, since each row divides by raw.
    const double raw = Mean(g_samples["raw"]);
    if (raw > 0) {
        std::printf("\n200 circles, 30 boxes, %d steps at 50 Hz, per step:\n", kSteps);
        for (const char* n : {"raw", "wrapper", "frame"}) {
            auto v = g_samples[n];
            // A case that was filtered out gets no row.
            if (v.empty()) continue;
            std::sort(v.begin(), v.end());
            const double mean = Mean(v);
            const double p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.99))];
            std::printf("  %-8s mean %8.1f us  p99 %8.1f us  %6.1fx real time  ratio to raw %.2f\n", n, mean,
                        p99, kDt * 1e6 / mean, mean / raw);
        }
        // Printed for the reader only; a ratio above it does not change the exit code.
        std::printf("  target: wrapper/raw <= 1.30\n");
    }
    return 0;
}
