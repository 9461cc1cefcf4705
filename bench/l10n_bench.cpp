// Switching language at run time: the time from choosing a language to the next drawn frame in
// which every label shows it, at 540 x 960 on the offscreen software backend. Goal: at most 30 ms.
//   - on a label-heavy canvas (48 labels of the shipped views' texts, each with its text and font
//     components, some outlined, some upper case);
//   - on the game view itself: its template over a running level (and the result view over both),
//     every frame drawn as the game loop draws them, from the choice through the frames the load
//     takes to the first frame that shows every label in the new language.
// The text cache is emptied before every switch (timing paused), so every line is rasterised anew
// as on a first switch; the font-package languages also open their package and read their font
// each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "src/app/AutoLoadFontUI.h"
#include "src/app/AutoLoadLocalizationUI.h"
#include "src/app/GameStart.h"
#include "src/app/GameView.h"
#include "src/app/Localization.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"
#include "tools/common/HeadlessShot.h"

namespace {

using namespace BoltfallGame;

const char* const kIds[] = {"UI_LEVEL",       "UI_SKIP",         "UI_RESTART",     "UI_SHOP",
                            "UI_DAILY",       "UI_WIN",          "UI_LOSE",        "UI_LEVEL_COMPLETE",
                            "UI_NEXT",        "UI_CLAIM_X3",     "UI_WATCH_AD_X3", "UI_COMEBACKTOMOROW",
                            "UI_NEXT_GIFT",   "ENDING_PHRASE_7", "UI_RATE_TITLE",  "UI_RATE_MESSAGE",
                            "UI_RATE_BUTTON", "UI_LATER",        "UI_QUIT_TITLE",  "UI_QUIT_MESSAGE",
                            "UI_SETTINGS",    "UI_MUSIC",        "UI_SOUND",       "UI_LANGUAGE"};

struct Stage {
    engine::World world{engine::World::Options{BOLTFALL_ASSETS_DIR, 1, false}};
    Localization* localization = nullptr;
    Zandor::EventListener* listener = nullptr;
    std::vector<engine::TextLabel*> labels;

    Stage() {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(engine::Paths::DefaultPersistentDataPath() + "-bench");
        world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
        listener = world.CreateObject("EventListener")->AddComponent<Zandor::EventListener>();
        engine::GameObject* l = world.CreateObject("Localization");
        l->SetActive(false);
        localization = l->AddComponent<Localization>();
        localization->languageData = world.assets().Load<LanguageData>("Settings/LanguageData");
        l->SetActive(true);
        Switch("EN");
        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < 48; ++i) {
            engine::GameObject* o = world.CreateObject("Label", &canvas->transform());
            o->SetActive(false);
            auto* rt = o->AddComponent<engine::RectTransform>();
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->anchoredPosition = {i % 2 == 0 ? -270.f : 270.f, -40.f - 80.f * static_cast<float>(i / 2)};
            rt->sizeDelta = {520, 76};
            auto* label = o->AddComponent<engine::TextLabel>();
            label->outline = i % 3 == 0;
            label->alignment = engine::HorizontalAlign::Center;
            auto* text = o->AddComponent<AutoLoadLocalizationUI>();
            text->String_ID = kIds[i % std::size(kIds)];
            text->isUpperCase = i % 4 == 1;
            auto* font = o->AddComponent<AutoLoadFontUI>();
            font->IsOutlineText = label->outline;
            font->fontSize = static_cast<FONT_SIZE>(2 + i % 5);
            o->SetActive(true);
            labels.push_back(label);
        }
        world.Step();
        Draw();
    }
    void Switch(const std::string& code) {
        bool done = false;
        localization->LoadLanguage(code, false, [&] { done = true; });
        for (int i = 0; i < 100 && !done; ++i)
            world.Step();
        listener->DispatchLanguageChanged();
    }
    void Draw() {
        engine::Image image;
        world.GetOrAddSystem<engine::RenderSystem>().RenderToImage(world, image);
    }
};

void SwitchLanguage(benchmark::State& state, std::vector<std::string> languages) {
    Stage stage;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.world.GetOrAddSystem<engine::UiSystem>().text().ClearCache();
        const std::string code = languages[next++ % languages.size()];
        state.ResumeTiming();
        stage.Switch(code);
        stage.Draw();
    }
    int rendered = 0;
    for (auto* label : stage.labels)
        rendered += label->renderCount() > 0 ? 1 : 0;
    state.counters["labels"] = rendered;
}

// The game view over a running level, in the world the program builds (view manager, event
// listener, money, localisation), with the result view over it when `withResult`.
struct GameViewStage {
    tools::ShotDataFolder data{"", "boltfall-l10n-bench-"};
    engine::World world{engine::World::Options{BOLTFALL_ASSETS_DIR, 1, true}};
    Localization* localization = nullptr;
    std::vector<engine::TextLabel*> labels;
    bool ready = false;

    explicit GameViewStage(bool withResult) {
        engine::Log::SetEcho(false);
        tools::AddViewSystems(world, 540, 960);
        UIManager* ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        world.CreateObject("EventListener")->AddComponent<Zandor::EventListener>();
        world.Instantiate("Templates/App/MetaController");
        engine::GameObject* texts = world.Instantiate("Templates/App/Localization");
        localization = texts ? texts->GetComponent<Localization>() : nullptr;
        if (!localization) return;
        bool loaded = false;
        localization->LoadLanguage("EN", true, [&] { loaded = true; });
        for (int i = 0; i < 600 && !loaded; ++i)
            Frame();
        GameStart::UseLevels({"Boltfall_1"});
        GameView* view = nullptr;
        GameStart::PushGameView(*ui, [&](GameView* v) { view = v; });
        for (int i = 0; i < 600 && !(view && view->GetState() == GameView::State::RUN); ++i)
            Frame();
        if (!view || view->GetState() != GameView::State::RUN) return;
        if (withResult) {
            bool shown = false;
            ui->PushView("UI/Views/ResultView", UILayer::FOREGROUND, [&](UIView*) { shown = true; });
            for (int i = 0; i < 600 && !shown; ++i)
                Frame();
            if (!shown) return;
        }
        for (int i = 0; i < 60; ++i)
            Frame();  // settled: every picture of the views and the level drawn once
        for (engine::TextLabel* label : world.FindObjectsOfType<engine::TextLabel>())
            labels.push_back(label);
        ready = true;
    }
    // One frame of the game loop, drawn.
    void Frame() { world.Frame(engine::World::kHeadlessInterval, true); }
    // Chooses the language as the languages view does, then plays frames until the first one
    // drawn after every label was told; returns how many frames that took.
    int Switch(const std::string& code) {
        bool done = false;
        localization->LoadLanguage(code, false, [&] {
            done = true;
            if (auto* events = Zandor::EventListener::Instance()) events->DispatchLanguageChanged();
        });
        int frames = 1;
        for (; frames < 600 && !done; ++frames)
            Frame();
        Frame();
        return frames;
    }
};

void SwitchOnGameView(benchmark::State& state, bool withResult, std::vector<std::string> languages) {
    GameViewStage stage(withResult);
    if (!stage.ready) {
        state.SkipWithError("the game view never began its level");
        return;
    }
    std::size_t next = 0;
    std::vector<int> before(stage.labels.size());
    int relabelled = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.world.GetOrAddSystem<engine::UiSystem>().text().ClearCache();
        const std::string code = languages[next++ % languages.size()];
        for (std::size_t i = 0; i < stage.labels.size(); ++i)
            before[i] = stage.labels[i]->renderCount();
        state.ResumeTiming();
        frames = stage.Switch(code);
        state.PauseTiming();
        relabelled = 0;
        for (std::size_t i = 0; i < stage.labels.size(); ++i)
            relabelled += stage.labels[i]->renderCount() > before[i] ? 1 : 0;
        state.ResumeTiming();
    }
    // The labels on screen, how many drew anew in the last switch, and the frames it took (at
    // 60 frames a second each is 16.7 ms of waiting in a window).
    state.counters["labels"] = static_cast<double>(stage.labels.size());
    state.counters["relabelled"] = relabelled;
    state.counters["frames"] = frames;
}

// The switch alone (text file, font package, labels told), without drawing.
void LoadOnly(benchmark::State& state, std::vector<std::string> languages) {
    Stage stage;
    std::size_t next = 0;
    for (auto _ : state)
        stage.Switch(languages[next++ % languages.size()]);
}

}  // namespace

BENCHMARK_CAPTURE(LoadOnly, EN_JA, std::vector<std::string>{"EN", "JA"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(LoadOnly, EN_AR, std::vector<std::string>{"EN", "AR"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchLanguage, EN_FR, std::vector<std::string>{"EN", "FR"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchLanguage, EN_AR, std::vector<std::string>{"EN", "AR"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchLanguage, EN_JA, std::vector<std::string>{"EN", "JA"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchLanguage, EN_RU_KO_VI, std::vector<std::string>{"EN", "RU", "KO", "VI"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_CAPTURE(SwitchOnGameView, EN_FR, false, std::vector<std::string>{"EN", "FR"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchOnGameView, EN_AR, false, std::vector<std::string>{"EN", "AR"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchOnGameView, EN_JA, false, std::vector<std::string>{"EN", "JA"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchOnGameView, EN_RU_KO_VI, false, std::vector<std::string>{"EN", "RU", "KO", "VI"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(SwitchOnGameView, WithResult_EN_JA, true, std::vector<std::string>{"EN", "JA"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
