// boltfall-language-sample OUT.png [ASSETS_DIR]: a card of the game's view texts in each of its
// eleven languages, and one of coloured log lines, drawn headless through the localisation as the
// game draws them (text files, language fonts from their packages, the label components).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiShape.h"
#include "src/app/AutoLoadFontUI.h"
#include "src/app/AutoLoadLocalizationUI.h"
#include "src/app/Localization.h"
#include "src/core/EventListener.h"

namespace {

using namespace BoltfallGame;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Draws one small world again and again and tiles the pictures into a single sheet. The language
// card is built once; for each code the texts are loaded, the change is announced to the labels
// already there, the world is stepped and the frame is copied to its tile. That order matters,
// since a frame rendered earlier would still show the previous language. The card is then
// destroyed and a second canvas with the log lines fills the last tile. A failed load, render or
// save ends the run with 1, a wrong argument count with 2.
constexpr int kCardW = 360, kCardH = 320;

// A thin helper that owns neither pointer nor world: both must outlive it, and it is of no use
// once its canvas is destroyed.
struct Card {
    engine::World& world;
    GameObject* canvas;

    // Returns the node inactive, so that the caller can add and fill its components before they
    // come to life. Each caller must activate it as its last step.
    GameObject* Node(Vec2 centre, Vec2 size) {
        GameObject* o = world.CreateObject("Node", &canvas->transform());
        o->SetActive(false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        // With both anchors on the same corner the node does not stretch with its parent:
        // sizeDelta is its full size and anchoredPosition counts from that corner. On the 1080 x
        // 960 canvas {540, 480} is therefore the middle, and a larger y is higher up.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o;
    }
    void Panel(Vec2 centre, Vec2 size, Color top, Color bottom, float radius) {
        GameObject* o = Node(centre, size);
        auto* s = o->AddComponent<engine::UiShape>();
        s->cornerRadius = radius;
        s->color = bottom;
        s->gradient = true;
        s->gradientColor = top;
        s->raycastTarget = false;
        o->SetActive(true);
    }
    // With an id the localisation component supplies the text. With a null id the label starts
    // without one, and the caller sets it through the returned pointer, as the language name and
    // the log do.
    engine::TextLabel* Text(Vec2 centre, Vec2 size, const char* id, FONT_SIZE fontSize, Color colour,
                            bool outline, bool upper = false) {
        GameObject* o = Node(centre, size);
        auto* label = o->AddComponent<engine::TextLabel>();
        label->color = colour;
        label->alignment = engine::HorizontalAlign::Center;
        label->verticalAlignment = engine::VerticalAlign::Middle;
        label->outline = outline;
        label->outlineWidth = 6;
        label->outlineColor = Color(0.55f, 0.2f, 0.05f);
        label->raycastTarget = false;
        // One box has to take the same phrase in every language, whatever its length.
        label->bestFit = true;
        if (id) {
            auto* text = o->AddComponent<AutoLoadLocalizationUI>();
            text->String_ID = id;
            text->isUpperCase = upper;
        }
        // Added for labels without an id too, so that they also get their font through the
        // localisation.
        auto* font = o->AddComponent<AutoLoadFontUI>();
        font->IsOutlineText = outline;
        font->fontSize = fontSize;
        o->SetActive(true);
        return label;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: boltfall-language-sample OUT.png [ASSETS_DIR]\n");
        return 2;
    }
    const std::string assets = argc == 3 ? argv[2] : BOLTFALL_DEFAULT_ASSETS;
    engine::Log::SetEcho(true);
    // Nothing of the player's is touched: preferences go to a scratch folder.
    const auto scratch = std::filesystem::temp_directory_path() / "boltfall-language-sample";
    engine::Paths::SetPersistentDataPath(scratch.string());
    engine::World world(engine::World::Options{assets, 1, false});
    engine::Paths::SetAssetsPath(assets);
    auto& rs = world.GetOrAddSystem<engine::RenderSystem>();
    rs.SetResolution(kCardW, kCardH);

    auto* listener = world.CreateObject("EventListener")->AddComponent<Zandor::EventListener>();
    GameObject* lo = world.CreateObject("Localization");
    // Kept inactive until languageData is set, so that the component does not start without its
    // table. If the table cannot be loaded the run stops before activation.
    lo->SetActive(false);
    auto* localization = lo->AddComponent<Localization>();
    localization->languageData = world.assets().Load<LanguageData>("Settings/LanguageData");
    if (!localization->languageData) return 1;
    lo->SetActive(true);
    // Steps the world until the callback sets the flag, for at most 200 steps. The change is
    // announced in either case; the result tells the caller whether the language really arrived.
    const auto load = [&](const std::string& code) {
        bool done = false;
        localization->LoadLanguage(code, true, [&] { done = true; });
        for (int i = 0; i < 200 && !done; ++i)
            world.Step();
        listener->DispatchLanguageChanged();
        return done;
    };
    // Loaded before the card is built, so that its labels find texts and a font when they are
    // activated.
    if (!load("EN")) return 1;

    GameObject* canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // Three times the picture in both directions (1080 / 360 and 960 / 320), so the layout scales
    // evenly and three canvas units make one pixel.
    canvas->referenceResolution = {1080, 960};
    Card card{world, canvasObject};
    card.Panel({540, 480}, {1060, 940}, Color(0.36f, 0.45f, 0.98f), Color(0.55f, 0.25f, 0.85f), 60);
    engine::TextLabel* language =
        card.Text({540, 880}, {1000, 70}, nullptr, FONT_SIZE::SMALL, Color(1, 1, 1, 0.85f), false);
    card.Text({540, 775}, {1040, 120}, "UI_LEVEL_COMPLETE", FONT_SIZE::VERY_LARGE, Color(1, 0.93f, 0.3f),
              true);
    card.Text({540, 665}, {1000, 80}, "ENDING_PHRASE_5", FONT_SIZE::MEDIUM_LARGE, Color(1, 1, 1), false);
    card.Text({540, 500}, {980, 220}, "UI_COMEBACKTOMOROW", FONT_SIZE::MEDIUM_SMALL, Color(0.95f, 0.95f, 1),
              false);
    card.Panel({300, 200}, {440, 150}, Color(0.45f, 0.9f, 0.35f), Color(0.2f, 0.65f, 0.2f), 60);
    card.Text({300, 200}, {420, 130}, "UI_NEXT", FONT_SIZE::LARGE, Color(1, 1, 1), true, true);
    card.Panel({780, 200}, {440, 150}, Color(1, 0.75f, 0.25f), Color(0.95f, 0.45f, 0.1f), 60);
    card.Text({780, 200}, {420, 130}, "UI_CLAIM_X3", FONT_SIZE::LARGE, Color(1, 1, 1), true, true);
    card.Text({540, 70}, {1000, 70}, "UI_SPLASH_TIP", FONT_SIZE::VERY_SMALL, Color(1, 1, 1, 0.9f), false);

    const std::vector<std::string> codes = {"EN", "FR", "DE", "ES", "PT", "VI", "RU", "AR", "JA", "ZH", "KO"};
    const int columns = 3;
    // One tile more than there are languages, for the log card, rounded up to whole rows: (11 + 1
    // + 3 - 1) / 3 = 14 / 3 = 4.
    const int rows = static_cast<int>((codes.size() + 1 + columns - 1) / columns);
    const int gap = 12;
    // There is a gap around every tile, so one more gap than tiles each way: 3 * 360 + 4 * 12 =
    // 1128 wide and 4 * 320 + 5 * 12 = 1340 high.
    engine::Image sheet(columns * kCardW + (columns + 1) * gap, rows * kCardH + (rows + 1) * gap, 0xFF1E2235);
    // Fills the sheet row by row. Index 4 is column 1, row 1: x = 12 + 372 = 384, y = 12 + 332 =
    // 344.
    const auto place = [&](const engine::Image& image, std::size_t index) {
        const int x = gap + static_cast<int>(index % columns) * (kCardW + gap);
        const int y = gap + static_cast<int>(index / columns) * (kCardH + gap);
        sheet.BlendOver(image, x, y);
    };
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!load(codes[i])) return 1;
        const LanguageInfo* info = localization->CurrentLanguageInfo();
        const std::string name = info ? info->nativeName : codes[i];
        // This text is set directly and not through a string id, so the Arabic name has to be
        // shaped here. Without language info the code stands in for the name.
        language->text = (codes[i] == "AR" ? engine::ArabicShaper::Shape(name) : name) + "  ·  " + codes[i];
        world.Step();
        engine::Image image;
        if (!rs.RenderToImage(world, image)) return 1;
        place(image, i);
    }

    // The last card: coloured runs, as the debug console shows its log.
    if (!load("EN")) return 1;
    // English was loaded again because the loop ended on KO. From here on card and language point
    // to destroyed objects and must not be used.
    world.Destroy(canvasObject);
    world.Step();
    GameObject* logCanvas = world.CreateObject("Log");
    logCanvas->AddComponent<engine::Canvas>()->referenceResolution = {1080, 960};
    Card logCard{world, logCanvas};
    logCard.Panel({540, 480}, {1060, 940}, Color(0.16f, 0.17f, 0.24f), Color(0.1f, 0.11f, 0.16f), 60);
    engine::TextLabel* log =
        logCard.Text({540, 480}, {980, 860}, nullptr, FONT_SIZE::SMALL, Color(1, 1, 1), false);
    log->alignment = engine::HorizontalAlign::Left;
    log->verticalAlignment = engine::VerticalAlign::Top;
    // Where two closing brackets follow each other, the first ends the colour tag and the second
    // is the console's prompt, drawn as text.
    log->text =
        "<color=#9AE6B4>> help</color>\n"
        "<color=#E2E8F0>goto N  load level N</color>\n"
        "<color=#E2E8F0>whoami  show the user id</color>\n"
        "<color=#FBD38D>[Warning] no rewarded video</color>\n"
        "<color=#FC8181>[Error] Language IT has not supported yet</color>\n"
        "<color=#90CDF4>[Localization] Init language done</color>\n"
        "<color=#9AE6B4>> goto 12</color>";
    world.Step();
    engine::Image image;
    if (!rs.RenderToImage(world, image)) return 1;
    // Index 11, right after the languages, is the last tile: column 2, row 3.
    place(image, codes.size());

    std::string error;
    if (!sheet.SavePng(argv[1], &error)) {
        std::fprintf(stderr, "boltfall-language-sample: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    // The error code overload does not throw on a file system error, so a failed clean-up leaves
    // the exit code at 0.
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
