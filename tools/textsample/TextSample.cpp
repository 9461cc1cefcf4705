// Draws one line in each language of the game (and an outlined, wrapped Arabic label) into a PNG,
// to look at when text rendering changes.
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"

// Stacks one rendered row per sample on a single sheet, puts the label below them and writes the
// file once at the end. Exit status: 0 done, 1 when the font list cannot be loaded or the picture
// cannot be written, 2 for a wrong number of arguments.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: boltfall-text-sample OUT.png [FONT_LIST]\n");
        return 2;
    }
    const std::string list = argc == 3 ? argv[2] : std::string(BOLTFALL_ASSETS_DIR) + "/fonts.json";
    engine::FontLibrary fonts;
    if (!fonts.LoadList(list)) return 1;
    engine::TextRenderer renderer(fonts);

    struct Sample {
        const char* family;
        std::string text;
    };
    // Arabic text goes through the shaper before it reaches the renderer; the other scripts are
    // passed as they are. The last sample puts several scripts into one line under a single
    // family.
    const std::vector<Sample> samples = {
        {"Default", "English: Drag the pin to save the girl!"},
        {"Default", "Русский: Вытяни булавку и спаси девушку!"},
        {"Default", "Tiếng Việt: Kéo chốt để cứu cô gái!"},
        {"Arabic", engine::ArabicShaper::Shape("العربية: اسحب الدبوس لإنقاذ الفتاة! 123")},
        {"Japanese", "日本語：ピンを抜いて女の子を救おう！"},
        {"Chinese", "中文：拔出插销，救出女孩！"},
        {"Korean", "한국어: 핀을 뽑아 소녀를 구하세요!"},
        {"Default",
         "Hello Привет Xin chào " + engine::ArabicShaper::Shape("مرحبا") + " こんにちは 你好 안녕"},
    };

    const int width = 900;
    const int lineBox = 56;
    // Three more boxes than samples leave room for the label: 8 samples make 11 boxes, 616 px
    // high, and the label starts at y = 448.
    engine::Image sheet(width, lineBox * static_cast<int>(samples.size() + 3), 0xFF2B3A55);
    int y = 0;
    for (const auto& s : samples) {
        engine::TextStyle style;
        style.family = s.family;
        style.size = 34;
        style.vertical = engine::VerticalAlign::Middle;
        // Arabic reads from right to left, so its line starts at the right edge. The conversion to
        // std::string compares the text rather than the pointers.
        style.horizontal = std::string(s.family) == "Arabic" ? engine::HorizontalAlign::Right
                                                             : engine::HorizontalAlign::Left;
        // Drawn at x = 10 and 20 px narrower than the sheet, which leaves a 10 px margin on both
        // sides.
        sheet.BlendOver(renderer.Render(s.text, style, width - 20, lineBox), 10, y);
        y += lineBox;
    }
    // An outlined, centred, wrapped Arabic label: the first words belong on the first line.
    engine::TextStyle label;
    label.family = "Arabic";
    label.size = 40;
    label.color = engine::Color(1.f, 0.85f, 0.2f);
    label.outline = true;
    label.outlineWidth = 3;
    label.horizontal = engine::HorizontalAlign::Center;
    label.vertical = engine::VerticalAlign::Middle;
    const std::string wrapped =
        engine::ArabicShaper::Shape("مرحبا بك في اللعبة، اسحب الدبوس لتفوز بالمستوى التالي");
    // The 560 px width is what makes the text wrap; (900 - 560) / 2 puts the box at x = 170, in
    // the middle of the sheet.
    sheet.BlendOver(renderer.Render(wrapped, label, 560, lineBox * 3), (width - 560) / 2, y);

    const auto rgba = sheet.ToRGBA();
    // The last argument is the length of a row in bytes: four per pixel, with no padding between
    // rows.
    if (!stbi_write_png(argv[1], sheet.width, sheet.height, 4, rgba.data(), sheet.width * 4)) {
        engine::Log::Error(std::string("text sample: cannot write '") + argv[1] + "'");
        return 1;
    }
    return 0;
}
