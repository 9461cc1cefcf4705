// The result view over a running level: a level plays in the game view at 540 x 960 on the
// offscreen software renderer while the result view is pushed over it (show animation, confetti,
// coins, texts) and popped again, over and over. Every frame from the push until the view has
// been shown and has settled for half a second is timed, drawing included.
// Goal: every frame within 8 ms at the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/app/ResultView.h"
#include "src/app/UIManager.h"

namespace {

namespace fs = std::filesystem;
using namespace BoltfallGame;

constexpr const char* kLevel = "Scenes/Liquids/WaterMeetsLava";

void BM_ResultViewOverARunningLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const fs::path data =
        fs::temp_directory_path() / ("boltfall-gameview-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Paths::SetPersistentDataPath(data.string());
    std::vector<double> ms;
    {
        engine::World::Options options;
        options.assetsDir = BOLTFALL_ASSETS_DIR;
        engine::World world(options);
        world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
        world.GetOrAddSystem<engine::AnimatorSystem>();
        world.GetOrAddSystem<engine::InputSystem>().defaultView().screenSize = engine::Vec2(540, 960);
        world.GetOrAddSystem<engine::UiSystem>();
        UIManager* ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        GameApplication* app = GameApplication::Instance();
        app->scenesInBuild = {kLevel};
        app->GenerateLevelList(std::vector<std::string>{kLevel});
        GameView* view = nullptr;
        ui->PushView("UI/Views/GameView", UILayer::FOREGROUND, [&](UIView* v) {
            view = dynamic_cast<GameView*>(v);
            view->Begin();
            view->SetReady();
        });
        for (int i = 0; i < 600 && !(view && view->GetState() == GameView::State::RUN); ++i)
            world.Frame(engine::World::kHeadlessInterval, true);
        if (!view || view->GetState() != GameView::State::RUN) {
            state.SkipWithError("the level never began");
        } else {
            auto frame = [&] {
                const auto t0 = std::chrono::steady_clock::now();
                world.Frame(engine::World::kHeadlessInterval, true);
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            };
            for (int i = 0; i < 30; ++i)
                frame();  // warm-up: the level's pictures are rasterised once
            for (auto _ : state) {
                double total = 0;
                bool shown = false;
                ui->PushView("UI/Views/ResultView", UILayer::FOREGROUND, [&](UIView*) { shown = true; });
                int settle = 30;
                while (!shown || settle-- > 0) {
                    const double t = frame();
                    ms.push_back(t);
                    total += t;
                }
                state.SetIterationTime(total / 1000.0);
                bool popped = false;
                ui->PopView(UILayer::FOREGROUND, [&] { popped = true; });
                while (!popped)
                    frame();
            }
        }
    }
    engine::Preferences::CloseDefault();
    fs::remove_all(data);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_ResultViewOverARunningLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
