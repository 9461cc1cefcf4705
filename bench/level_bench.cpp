// Loading a level: a 150-object level scene read from its file, built, activated and drawn in its
// first frame (540 x 960, offscreen), again and again as the game does when a level is replayed.
// Goal: at most 20 ms from the file to the first frame at the 95th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ofstream does not create folders, so they come first. The temporary stream closes at the end of
// its statement, so the file is written out when Write returns.
void Write(const fs::path& file, const json& j) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1);
}

// An assets folder with the level, its templates and the game's gem sprites and materials.
fs::path MakeAssets() {
    const fs::path src = BOLTFALL_ASSETS_DIR;
    // The process id keeps two runs at the same time out of each other's folder. remove_all clears
    // what an ended process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("boltfall-level-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Sprites/Tests");
    fs::copy_file(src / "ProjectSettings.json", dir / "ProjectSettings.json");
    fs::copy_file(src / "Sprites/Tests/Gems.png", dir / "Sprites/Tests/Gems.png");
    // Without the recursive option only the files directly in Materials would be copied, and the
    // gem template names a material two folders deeper.
    fs::copy(src / "Materials", dir / "Materials", fs::copy_options::recursive);

    // In a braced json list, pairs that all start with a string become an object, anything else an
    // array. So components is an array of two objects here, and size an array of two numbers.
    Write(dir / "Templates/Bench/Block.json", {{"name", "Block"},
                                               {"layer", "Ground"},
                                               {"components",
                                                {{{"type", "ShapeRenderer"},
                                                  {"shape", "RoundedRectangle"},
                                                  {"size", {1.2, 0.5}},
                                                  {"cornerRadius", 0.12},
                                                  {"fillColor", "#8a6a4a"},
                                                  {"gradient", true},
                                                  {"gradientColor", "#b58a5c"},
                                                  {"outlineWidth", 0.05},
                                                  {"outlineColor", "#5a3e28"}},
                                                 {{"type", "BoxCollider2D"}, {"size", {1.2, 0.5}}}}}});
    Write(dir / "Templates/Bench/Ball.json",
          {{"name", "Ball"},
           {"components",
            {{{"type", "ShapeRenderer"}, {"shape", "Circle"}, {"size", {0.4, 0.4}}, {"fillColor", "#4aa3df"}},
             {{"type", "CircleCollider2D"}, {"radius", 0.2}},
             {{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}}}}});
    Write(dir / "Templates/Bench/Gem.json",
          {{"name", "Gem"},
           {"components",
            {{{"type", "SpriteRenderer"},
              {"materials", {"Materials/Tests/Showcase/GemBlue"}},
              {"size", {0.6, 0.6}},
              {"sortingOrder", 5}},
             {{"type", "CircleCollider2D"}, {"radius", 0.3}, {"isTrigger", true}}}}});

    // A fixed seed gives the same positions and sizes in every run, so timings can be compared.
    engine::Random rng(3);
    json objects = json::array();
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 0, -10}},
                       {"components", {{{"type", "Camera"}, {"orthographicSize", 8}}}}});
    // With orthographicSize 8 the camera sees 16 units in height and, at 540 x 960, 9 in width;
    // the backdrop reaches 0.1 past each edge.
    objects.push_back({{"name", "Backdrop"},
                       {"position", {0, 0, 5}},
                       {"components",
                        {{{"type", "ShapeRenderer"},
                          {"shape", "Rectangle"},
                          {"size", {9.2, 16.2}},
                          {"gradient", true},
                          {"fillColor", "#ffe9c9"},
                          {"gradientColor", "#86cfee"},
                          {"sortingOrder", -100}}}}});
    const char* templates[] = {"Templates/Bench/Block", "Templates/Bench/Ball", "Templates/Bench/Gem"};
    // Camera and backdrop already count, so i runs from 0 to 147: 50 blocks, 49 balls and 49 gems.
    for (int i = 0; objects.size() < 150; ++i) {
        // Multiples of 9 are also multiples of 3, so the size override below only meets blocks: i
        // = 0, 9, ... 144, 17 of the 50.
        json o = {{"template", templates[i % 3]},
                  {"name", "Item " + std::to_string(i)},
                  {"position", {rng.Range(-4.f, 4.f), rng.Range(-7.f, 7.f)}}};
        // A third of the blocks have their own size, as walls of a level do.
        if (i % 9 == 0)
            o["components"] = {{{"type", "ShapeRenderer"}, {"size", {rng.Range(0.6f, 3.f), 0.5}}}};
        objects.push_back(o);
    }
    Write(dir / "Scenes/BenchLevel.json", {{"objects", objects}});
    return dir;
}

// The library may call this several times with growing iteration counts until MinTime is met. Each
// call makes its own folder and sample list, so the percentiles describe one call.
void BM_LoadLevelFromFileToFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const fs::path dir = MakeAssets();
    std::vector<double> ms;
    {
        // Built before the loop, so engine start-up is not timed. The inner block destroys the
        // world before remove_all deletes the folder it reads from.
        engine::World world(engine::World::Options{dir.string(), 1, true});
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            engine::Scene* scene = world.scenes().LoadScene("Scenes/BenchLevel");
            world.Frame(engine::World::kHeadlessInterval, true);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            // Checked after the clock is read. Leaving by break, not return, still lets the folder
            // be removed below.
            if (!scene) {
                state.SkipWithError("the level did not load");
                break;
            }
            state.SetIterationTime(s);
            ms.push_back(s * 1000);
        }
    }
    fs::remove_all(dir);
    // With no samples, ms.size() - 1 would wrap around and the indexing below would read past the
    // end.
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // Integer arithmetic: 200 samples give index 190, a single sample gives index 0.
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}
BENCHMARK(BM_LoadLevelFromFileToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
