// Colour markup: what the parser makes of tags, and that each run is drawn in its colour, also
// across wrapped lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

struct ExpectedRun {
    std::size_t start, end;
    std::uint32_t rgb;
};

// The mask drops the alpha byte, so a run marked #FF000080 is compared as 0xFF0000. The end of a
// run is exclusive, as in {0, 3} for the three letters of "red".
std::vector<ExpectedRun> Runs(const RichText& r) {
    std::vector<ExpectedRun> out;
    for (const auto& run : r.runs)
        out.push_back({run.start, run.end, PackColor(run.color) & 0xFFFFFF});
    return out;
}

TEST(RichText, MarkupBecomesPlainTextAndColourRuns) {
    struct Case {
        const char* markup;
        const char* plain;
        std::vector<ExpectedRun> runs;
    };
    // Closing a nested colour returns to the one around it: in "abcde" the outer green covers b
    // and d but is split by the blue c, which gives three runs, and a and e have none. A closing
    // tag with nothing to close is dropped, so "<color=#12>bad</color>" keeps its unparsed opening
    // tag as text but loses the closing one.
    const std::vector<Case> cases = {
        {"<color=#ff0000>red</color> plain", "red plain", {{0, 3, 0xFF0000}}},
        {"a<color=#00ff00>b<color=#0000ff>c</color>d</color>e",
         "abcde",
         {{1, 2, 0x00FF00}, {2, 3, 0x0000FF}, {3, 4, 0x00FF00}}},
        {"<color=yellow>open to the end", "open to the end", {{0, 15, 0xFFEB04}}},
        {"stray</color> close", "stray close", {}},
        {"<color=#12>bad</color>", "<color=#12>bad", {}},  // a colour that does not parse stays text
        {"<color=nocolour>x", "<color=nocolour>x", {}},
        {"a < b > c <unknown>", "a < b > c <unknown>", {}},
        {"<b>bold</b> <size=40>big</size> <i>it</i>", "bold big it", {}},
        {"<color=#FF000080>é日</color>!", "é日!", {{0, 2, 0xFF0000}}},  // runs count code points
        {"<color=red", "<color=red", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        const RichText r = ParseRichText(c.markup);
        EXPECT_EQ(r.plain, c.plain) << c.markup;
        const auto runs = Runs(r);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.runs[i].start) << c.markup;
            EXPECT_EQ(runs[i].end, c.runs[i].end) << c.markup;
            EXPECT_EQ(runs[i].rgb, c.runs[i].rgb) << c.markup;
        }
    }
}

class ColourRunRender : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fonts.LoadList(std::string(BOLTFALL_ASSETS_DIR) + "/fonts.json")); }
    // Columns holding ink mostly of the given colour.
    static int InkColumns(const Image& img, std::uint32_t rgb) {
        int columns = 0;
        for (int x = 0; x < img.width; ++x)
            for (int y = 0; y < img.height; ++y) {
                const std::uint32_t p = img.At(x, y);
                // Alpha is the top byte. Faint edge pixels are left out, and the break counts a
                // column once however many of its pixels match.
                if ((p >> 24) > 200 && (p & 0xFFFFFF) == rgb) {
                    ++columns;
                    break;
                }
            }
        return columns;
    }
    // The library has to be declared before the renderer, because members are initialised in this
    // order and the renderer is constructed from it.
    FontLibrary fonts;
    TextRenderer renderer{fonts};
};

TEST_F(ColourRunRender, EachRunIsDrawnInItsColourAndTheRestInTheStyles) {
    const RichText r = ParseRichText("<color=#ff0000>HHHH</color>HHHH");
    TextStyle style;
    style.size = 40;
    style.color = Color(1, 1, 1);
    const Image img = renderer.Render(r.plain, style, 0, 0, r.runs);
    const int red = InkColumns(img, 0xFF0000);
    const int white = InkColumns(img, 0xFFFFFF);
    // Both colours must be present for the order check below to mean anything: with no ink found,
    // lastRed stays -1 and firstWhite stays at the image width, and that comparison would hold
    // anyway.
    EXPECT_GT(red, 10);
    EXPECT_GT(white, 10);
    // Red ink lies left of the white ink.
    int lastRed = -1, firstWhite = img.width;
    for (int x = 0; x < img.width; ++x)
        for (int y = 0; y < img.height; ++y) {
            const std::uint32_t p = img.At(x, y);
            if ((p >> 24) <= 200) continue;
            if ((p & 0xFFFFFF) == 0xFF0000) lastRed = std::max(lastRed, x);
            if ((p & 0xFFFFFF) == 0xFFFFFF) firstWhite = std::min(firstWhite, x);
        }
    EXPECT_LT(lastRed, firstWhite);
}

TEST_F(ColourRunRender, RunsFollowTheirCharactersOntoWrappedLines) {
    // "one two three four" wrapped narrowly: the coloured word is on a later line.
    const RichText r = ParseRichText("one two <color=#00ff00>three</color> four");
    TextStyle style;
    style.size = 30;
    const TextLayout layout = renderer.Layout(r.plain, style, 90);
    ASSERT_GE(layout.lines.size(), 3u);
    for (const auto& line : layout.lines) {
        // Line offsets count code points, not bytes, so the plain text is decoded before the
        // substring is taken.
        const std::u32string whole = DecodeUtf8(r.plain);
        EXPECT_EQ(whole.substr(line.start, line.text.size()), line.text);  // offsets point at the line
    }
    const Image img = renderer.Render(r.plain, style, 90, 0, r.runs);
    EXPECT_GT(InkColumns(img, 0x00FF00), 10);
}

// The capital of ÿ (U+00FF) is U+0178, so the fixed step of 0x20 that serves é would wrongly give
// ß (U+00DF). ß itself stays as it is, and scripts without case, like digits, pass through
// unchanged.
TEST(UpperCase, LettersOfTheGamesLanguagesAreUpperCased) {
    EXPECT_EQ(ToUpperUtf8("paramètres élève ÿ"), "PARAMÈTRES ÉLÈVE Ÿ");
    EXPECT_EQ(ToUpperUtf8("настройки ёж"), "НАСТРОЙКИ ЁЖ");
    EXPECT_EQ(ToUpperUtf8("cài đặt tiếp tục ơư"), "CÀI ĐẶT TIẾP TỤC ƠƯ");
    EXPECT_EQ(ToUpperUtf8("ñandú ção straße"), "ÑANDÚ ÇÃO STRAßE");
    EXPECT_EQ(ToUpperUtf8("łódź żółw"), "ŁÓDŹ ŻÓŁW");
    EXPECT_EQ(ToUpperUtf8("設定 مرحبا 123"), "設定 مرحبا 123");
}

}  // namespace
