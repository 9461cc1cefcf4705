// Switching language at run time: the time from choosing a language to the next drawn frame in
// which every label shows it, on a label-heavy canvas at 540 x 960 on the offscreen software
// backend (48 labels of the shipped views' texts, each with its text and font components, some
// outlined, some upper case). Goal: at most 30 ms. The text cache is emptied before every switch
// (timing paused), so every line is rasterised anew as on a first switch; the font-package
// languages also open their package and read their font each time.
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
#include "src/app/Localization.h"
#include "src/core/EventListener.h"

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

BENCHMARK_MAIN();
