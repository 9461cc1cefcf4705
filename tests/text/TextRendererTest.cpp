// Layout (wrapping, alignment), outlines, drawing pre-shaped Arabic as given, and the line cache.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// Bounding box of the visible pixels of an image, both ends inclusive. It starts inside out, with
// the minimum huge and the maximum at -1, so the first pixel found sets all four sides, and a maxX
// still at -1 means that nothing was found.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};

// Alpha is the top byte of a pixel. The default threshold of 128 leaves out faint antialiased
// edges, so positions are measured on the solid part of a glyph; pass 1 to catch even the faintest
// pixel.
Ink InkOf(const Image& img, std::uint32_t alphaAtLeast = 128) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if ((img.At(x, y) >> 24) >= alphaAtLeast) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// Puts the wrapped lines back together so they can be compared with the whole input. Pass a space
// where wrapping drops the space at a break, and an empty separator where a break falls between
// two characters and drops nothing.
std::u32string Join(const std::vector<TextLine>& lines, std::u32string_view sep) {
    std::u32string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += sep;
        out += lines[i].text;
    }
    return out;
}

class TextRendererTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test measures text without
    // its fonts.
    void SetUp() override { ASSERT_TRUE(fonts.LoadList(std::string(BOLTFALL_ASSETS_DIR) + "/fonts.json")); }
    TextStyle Style(int size = 24, std::string family = "") {
        TextStyle s;
        s.size = size;
        s.family = std::move(family);
        return s;
    }
    FontLibrary fonts;
    // Built from fonts, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    TextRenderer renderer{fonts};
};

TEST_F(TextRendererTest, WordsWrapToTheBoxWidth) {
    const std::string text = "Drag the pin out to let the water flow down onto the fire";
    for (int width : {120, 200, 330, 2000}) {
        const TextLayout layout = renderer.Layout(text, Style(), width);
        for (const auto& line : layout.lines)
            EXPECT_LE(line.width, width) << width;
        EXPECT_EQ(Join(layout.lines, U" "), DecodeUtf8(text)) << "no word lost or split at width " << width;
        if (width == 2000) {
            EXPECT_EQ(layout.lines.size(), 1u);
        }
        if (width == 120) {
            EXPECT_GE(layout.lines.size(), 4u);
        }
    }
}

TEST_F(TextRendererTest, LineBreaksWithoutWrappingAndOverlongWords) {
    TextStyle noWrap = Style();
    noWrap.wrap = false;
    const auto kept = renderer.Layout("a very long line that does not fit\nsecond", noWrap, 50);
    ASSERT_EQ(kept.lines.size(), 2u) << "only the line break splits when wrapping is off";
    // The first line being wider than the box shows that it was neither cut nor squeezed to fit.
    EXPECT_GT(kept.lines[0].width, 50);

    const std::string word = "Supercalifragilisticexpialidocious";
    const auto cut = renderer.Layout(word, Style(), 80);
    EXPECT_GT(cut.lines.size(), 2u);
    for (const auto& line : cut.lines)
        EXPECT_LE(line.width, 80);
    // Joined without a separator, the pieces must give the word back exactly, so no hyphen or
    // space may be added at a cut.
    EXPECT_EQ(Join(cut.lines, U""), DecodeUtf8(word));
}

TEST_F(TextRendererTest, CjkTextWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
    const std::string text = "ピンを抜いて女の子を救おう。水が火を消す。";
    const auto layout = renderer.Layout(text, Style(24, "Japanese"), 130);
    EXPECT_GE(layout.lines.size(), 3u);
    EXPECT_EQ(Join(layout.lines, U""), DecodeUtf8(text));
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 130);
        EXPECT_NE(line.text.front(), U'。') << "a full stop never starts a line";
    }
}

TEST_F(TextRendererTest, ArabicWrapsFromTheRightSoTheFirstWordsComeFirst) {
    const std::string words[] = {"اسحب", "الدبوس", "لإنقاذ", "الفتاة"};
    const std::string sentence = std::string(words[0]) + " " + words[1] + " " + words[2] + " " + words[3];
    const TextStyle style = Style(28, "Arabic");
    // The second word is measured alone and given 4 extra, a box that should hold one word but not
    // two. That is why four words must give four lines.
    const int oneWord = renderer.Layout(ArabicShaper::Shape("الدبوس"), style, 0).width + 4;
    const auto layout = renderer.Layout(ArabicShaper::Shape(sentence), style, oneWord);
    ASSERT_EQ(layout.lines.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.lines[static_cast<std::size_t>(i)].text, DecodeUtf8(ArabicShaper::Shape(words[i])))
            << "line " << i;
}

// One row of the alignment table; the name becomes the suffix of the generated test's name.
struct AlignCase {
    const char* name;
    HorizontalAlign h;
    VerticalAlign v;
};

class AlignmentTable : public TextRendererTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTable, TextSitsWhereTheAlignmentSays) {
    TextStyle style = Style(32);
    style.horizontal = GetParam().h;
    style.vertical = GetParam().v;
    const int w = 300, h = 160;
    const Image img = renderer.Render("Hi", style, w, h);
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    // The image is larger than the text, so the position of the ink inside it shows where the
    // alignment put the line.
    const Ink ink = InkOf(img);
    ASSERT_TRUE(ink.any());
    const int cx = (ink.minX + ink.maxX) / 2, cy = (ink.minY + ink.maxY) / 2;
    switch (GetParam().h) {
        case HorizontalAlign::Left:
            EXPECT_LT(ink.minX, 8);
            break;
        case HorizontalAlign::Center:
            EXPECT_NEAR(cx, w / 2, 4);
            break;
        case HorizontalAlign::Right:
            EXPECT_GT(ink.maxX, w - 8);
            break;
    }
    // "H" stands on the baseline, ascent() below the top of its line box.
    auto font = fonts.Get("", 32);
    // Vertical placement works on the font's line box, not on the ink, so the expected top is
    // derived from lineHeight() at the same size of 32. With a line box of 40, for example, Middle
    // would give (160 - 40) / 2 = 60.
    const int lineBox = font->lineHeight();
    int top = 0;
    switch (GetParam().v) {
        case VerticalAlign::Top:
            top = 0;
            break;
        case VerticalAlign::Middle:
            top = (h - lineBox) / 2;
            break;
        case VerticalAlign::Bottom:
            top = h - lineBox;
            break;
    }
    // Neither letter of "Hi" goes below the baseline, so the lowest ink row is the last one above
    // it. Rows count from 0, hence the - 1; the tolerance of 2 allows for rounding and soft edges.
    EXPECT_NEAR(ink.maxY, top + font->ascent() - 1, 2);
    (void)cy;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlignmentTable,
    ::testing::Values(AlignCase{"LeftTop", HorizontalAlign::Left, VerticalAlign::Top},
                      AlignCase{"CenterMiddle", HorizontalAlign::Center, VerticalAlign::Middle},
                      AlignCase{"RightBottom", HorizontalAlign::Right, VerticalAlign::Bottom},
                      AlignCase{"CenterTop", HorizontalAlign::Center, VerticalAlign::Top},
                      AlignCase{"RightMiddle", HorizontalAlign::Right, VerticalAlign::Middle},
                      AlignCase{"LeftBottom", HorizontalAlign::Left, VerticalAlign::Bottom}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TextRendererTest, OutlineSurroundsTheGlyphsInItsColour) {
    TextStyle plain = Style(32);
    TextStyle outlined = plain;
    outlined.outline = true;
    outlined.outlineWidth = 3;
    outlined.outlineColor = Color(1, 0, 0, 1);
    const Image a = renderer.Render("Ok", plain);
    const Image b = renderer.Render("Ok", outlined);
    // An outline of 3 adds 3 pixels on each side, so both dimensions grow by 6.
    EXPECT_EQ(b.width, a.width + 6);
    EXPECT_EQ(b.height, a.height + 6);
    int red = 0, white = 0;
    for (auto p : b.pixels) {
        // Only nearly opaque pixels count, because soft edges blend red and white and would match
        // neither colour.
        if ((p >> 24) < 250) continue;
        if ((p & 0xFFFFFF) == 0xFF0000) ++red;
        if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50) << "the fill is drawn over the outline";
}

// Every outline pixel takes the strongest alpha within its disc (offsets with dx^2 + dy^2 <=
// r^2 + r), whatever the radius, and pixels near the picture's edges only look inside it.
TEST(DilateAlphaTest, EachPixelTakesTheStrongestAlphaOfItsDisc) {
    Image src(23, 9);
    std::uint32_t seed = 7;
    for (auto& p : src.pixels) {
        // A fixed seed and wrapping unsigned arithmetic give the same picture on every run, so a
        // failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        // Roughly one pixel in five gets an alpha of its own and the rest are 0, which leaves gaps
        // for the discs to spread into.
        const std::uint32_t a = (seed >> 24) % 5 == 0 ? (seed >> 16) & 255u : 0u;
        p = (a << 24) | 0xFFFFFFu;
    }
    // Radius 0 must keep the size and look at one pixel only. Radius 6 makes a disc 13 rows high,
    // more than the 9 rows of the source, so it hangs over both edges at once.
    for (const int r : {0, 1, 2, 3, 6}) {
        const Image out = DilateAlpha(src, r, 0x80102030u);
        ASSERT_EQ(out.width, src.width + 2 * r);
        ASSERT_EQ(out.height, src.height + 2 * r);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                std::uint32_t best = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        // The result has a border of r on each side, so output pixel (x, y) lies
                        // over source pixel (x - r, y - r).
                        const int sx = x - r + dx, sy = y - r + dy;
                        // For r = 1 the limit is 2, so the diagonal neighbours (1 + 1) belong to
                        // the disc. For r = 2 it is 6, so (2, 1) with 5 is in and (2, 2) with 8 is
                        // out.
                        if (dx * dx + dy * dy > r * r + r || sx < 0 || sy < 0 || sx >= src.width ||
                            sy >= src.height)
                            continue;
                        best = std::max(best, src.At(sx, sy) >> 24);
                    }
                // The strongest alpha is scaled by the colour's own alpha, 0x80: 255 gives (255 *
                // 128 + 127) / 255 = 128, and 1 still gives 1. With no alpha in reach the whole
                // pixel is 0, colour included.
                const std::uint32_t want = best ? (((best * 0x80u + 127) / 255) << 24) | 0x102030u : 0u;
                ASSERT_EQ(out.At(x, y), want) << "radius " << r << " at " << x << ", " << y;
            }
    }
}

// Column coverage profile of a line image.
std::vector<int> Columns(const Image& img) {
    std::vector<int> cols(static_cast<std::size_t>(img.width));
    for (int x = 0; x < img.width; ++x)
        for (int y = 0; y < img.height; ++y)
            cols[static_cast<std::size_t>(x)] += static_cast<int>(img.At(x, y) >> 24);
    return cols;
}

TEST_F(TextRendererTest, PreShapedArabicIsDrawnLeftToRightAsGiven) {
    // A shaping renderer would reverse these two presentation forms (they read right to left);
    // drawn as given, the left part of the pair looks exactly like the first form alone.
    auto font = fonts.Get("Arabic", 40);
    ASSERT_NE(font, nullptr);
    const std::u32string first = U"\uFE8D";   // alef, narrow
    const std::u32string second = U"\uFEFB";  // lam-alef, wide
    const Image alone = font->RenderLine(first, 0xFFFFFFFF);
    const Image pair = font->RenderLine(first + second, 0xFFFFFFFF);
    ASSERT_GT(alone.width, 0);
    ASSERT_GT(pair.width, alone.width);
    const auto a = Columns(alone), p = Columns(pair);
    long diff = 0, total = 0;
    // Only the columns of the single form are compared. Indexing p with the same x stays in range
    // because the pair was asserted to be wider.
    for (std::size_t x = 0; x < a.size(); ++x) {
        diff += std::abs(a[x] - p[x]);
        total += a[x];
    }
    // A fifth of the ink may differ. With the order reversed, the wide form would fill these
    // columns and the difference would be far larger.
    EXPECT_LT(diff, total / 5) << "the first code point must be drawn at the left";
}

TEST_F(TextRendererTest, RepeatedLabelsAreCompositedFromTheCache) {
    std::vector<std::string> labels;
    for (int i = 0; i < 30; ++i)
        labels.push_back("Level " + std::to_string(i + 1));
    TextStyle style = Style(28);
    style.outline = true;
    for (const auto& l : labels)
        renderer.Render(l, style, 200, 40);
    // The counter goes up once per distinct label, outline and fill together, not once per Render
    // call.
    EXPECT_EQ(renderer.stats().rasterised, 30u);
    // This label is already cached, so it must not raise the count checked below; its pixels are
    // the reference for the last comparison.
    const Image first = renderer.Render(labels[3], style, 200, 40);
    for (const auto& l : labels)
        renderer.Render(l, style, 200, 40);
    EXPECT_EQ(renderer.stats().rasterised, 30u) << "a second frame draws nothing new";
    EXPECT_EQ(renderer.Render(labels[3], style, 200, 40).pixels, first.pixels);

    TextStyle other = style;
    other.color = Color(1, 1, 0, 1);
    renderer.Render(labels[0], other, 200, 40);
    EXPECT_EQ(renderer.stats().rasterised, 31u) << "another colour is another entry";
}

TEST_F(TextRendererTest, CacheStaysWithinItsBudget) {
    // The budget is too small for the 20 labels together. Asking for them in the same order twice
    // means each has been evicted before its second turn, hence 2 * 20 = 40.
    TextRenderer small(fonts, 64 * 1024);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20; ++i)
            small.Render("Label number " + std::to_string(i), Style(28));
    EXPECT_EQ(small.stats().rasterised, 40u) << "evicted lines are drawn again";
}

TEST_F(TextRendererTest, TextWithoutAFontGivesAnEmptyBox) {
    FontLibrary none;
    // The family resolves to a face whose file does not exist, so the failure comes when the font
    // is opened, not when the name is looked up.
    none.AddFace({"Gone", "/nonexistent/font.ttf", 0});
    none.SetFamily("Default", {"Gone"});
    TextRenderer r(none);
    // Must exist before Render, or the error would be logged before anything captures it.
    LogCapture log;
    const Image img = r.Render("Hello", Style(), 100, 30);
    EXPECT_EQ(img.width, 100);
    EXPECT_EQ(img.height, 30);
    // A threshold of 1 makes even a nearly transparent pixel count as ink.
    EXPECT_FALSE(InkOf(img, 1).any());
    EXPECT_GE(log.Errors(), 1);
}

}  // namespace
