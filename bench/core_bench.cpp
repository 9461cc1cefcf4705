// Engine overhead: an idle frame, template instantiation and scene loading.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/FieldIO.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

// A component whose update does nothing serves as the load, so the timings show the engine's own
// cost per object. ObjectTree builds the JSON for both the template and the scene benchmark, and
// its children name the component by the registered string BenchIdle, so the two must stay equal.
// Each benchmark makes its own world.
class Idle : public engine::Component {
  public:
    float speed = 1;
    int count = 0;
    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
        v("count", count);
    }
    void OnUpdate() override {}
};
ENGINE_REGISTER_COMPONENT(Idle, "BenchIdle");

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("o")->AddComponent<Idle>();
    // Steps taken before the loop keep the new objects' first frames out of the figure.
    world.Step(2);
    for (auto _ : state)
        world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000IdleComponents)->Unit(benchmark::kMicrosecond);

// The count includes the root: 100 gives one root and 99 direct children, and only the children
// carry a component.
nlohmann::json ObjectTree(int count) {
    nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
    for (int i = 1; i < count; ++i)
        root["children"].push_back({{"name", "Child " + std::to_string(i)},
                                    {"position", {i * 0.1, 0.5}},
                                    {"components", {{{"type", "BenchIdle"}, {"speed", 2.5}, {"count", i}}}}});
    return root;
}

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
    engine::World world;
    engine::TemplateData tmpl{"Bench", "bench.json", ObjectTree(100)};
    for (auto _ : state) {
        engine::GameObject* o = world.Instantiate(tmpl);
        benchmark::DoNotOptimize(o);
        state.PauseTiming();
        // Destroyed while the clock is paused, so the world does not grow from one iteration to
        // the next.
        world.DestroyImmediate(o);
        world.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate100ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_Load500ObjectScene(benchmark::State& state) {
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    // 50 groups of 10 objects, each a root with 9 children, make the 500.
    for (int i = 0; i < 50; ++i) {
        nlohmann::json group = ObjectTree(10);
        group["name"] = "Group " + std::to_string(i);
        doc["objects"].push_back(group);
    }
    const std::string text = doc.dump();
    for (auto _ : state) {
        engine::World world;
        engine::Scene& scene = world.scenes().CreateScene("Bench");
        // Parsing is inside the timed part, as is making the world; only the dump to text is done
        // beforehand.
        auto parsed = nlohmann::json::parse(text);
        engine::SceneFile::BuildScene(world, scene, parsed, "bench.json");
        engine::SceneFile::ActivateScene(world, scene);
        benchmark::DoNotOptimize(scene.rootCount());
        state.PauseTiming();
        world.Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load500ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
