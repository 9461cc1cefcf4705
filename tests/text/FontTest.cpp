// Font list, per-code-point fallback across faces, and what happens when font files are missing.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

const std::string kFontList = std::string(BOLTFALL_ASSETS_DIR) + "/fonts.json";

// One string with every script the game's languages use; Arabic as the shaper hands it out.
std::string AllScripts() {
    return "Hello Привет Tiếng Việt " + ArabicShaper::Shape("مرحبا بالعالم") +
           " 日本語のテキスト 中文文本 한국어 텍스트";
}

// GoogleTest builds a new fixture for each test, so each starts with its own library object. A
// failed ASSERT in SetUp keeps the test body from running, so the bodies can take the list as
// loaded.
class FontListTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fonts.LoadList(kFontList)); }
    FontLibrary fonts;
};

TEST_F(FontListTest, EveryScriptIsDrawnByAFaceThatHasTheGlyph) {
    auto font = fonts.Get("", 24);
    ASSERT_NE(font, nullptr);
    const std::u32string text = DecodeUtf8(AllScripts());
    EXPECT_TRUE(font->MissingGlyphs(text).empty());
    // Check the chosen faces directly: no run may fall back to a missing-glyph box.
    for (const auto& run : font->SplitRuns(text))
        for (char32_t c : run.text)
            EXPECT_TRUE(TTF_GlyphIsProvided32(font->FaceHandle(static_cast<std::size_t>(run.face)), c))
                << "U+" << std::hex << static_cast<unsigned>(c) << " in face " << font->FaceName(run.face);
}

TEST_F(FontListTest, CodePointsGoToTheFirstFaceThatHasThem) {
    auto font = fonts.Get("Default", 24);
    ASSERT_NE(font, nullptr);
    // The cast would turn FaceFor's -1 into a huge index, so this helper is for characters that
    // some face covers; the uncovered code point below is asked of FaceFor itself.
    auto faceOf = [&](char32_t c) { return font->FaceName(static_cast<std::size_t>(font->FaceFor(c))); };
    EXPECT_EQ(faceOf(U'A'), "NotoSans");
    EXPECT_EQ(faceOf(U'Ж'), "NotoSans");
    EXPECT_EQ(faceOf(U'ệ'), "NotoSans");
    EXPECT_EQ(faceOf(0xFEFC), "NotoSansArabic");
    EXPECT_EQ(faceOf(0x2620), "DejaVuSans") << "a symbol only the last face of the list has";
    EXPECT_EQ(faceOf(U'の'), "NotoSansCJKjp");
    EXPECT_EQ(font->FaceFor(0x10FFFD), -1) << "a private-use code point no face has";

    // Runs: a mark stays with its base, spaces with the run before them.
    const auto runs = font->SplitRuns(U"ab 日本 c");
    // The text goes from a Latin face to a CJK one and back, which makes three runs. The count is
    // asserted because the indexing below would otherwise go past the end.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, U"ab ");
    EXPECT_EQ(runs[1].text, U"日本 ");
    EXPECT_EQ(runs[2].text, U"c");
}

TEST_F(FontListTest, EachLanguageFamilyCoversItsSample) {
    const std::vector<std::pair<std::string, std::string>> samples = {
        {"Default", "Drag the pin! Вытяни булавку! Kéo chốt để cứu cô gái!"},
        {"Arabic", ArabicShaper::Shape("اسحب الدبوس لإنقاذ الفتاة! 123")},
        {"Japanese", "ピンを抜いて女の子を救おう！"},
        {"Chinese", "拔出插销，救出女孩！"},
        {"Korean", "핀을 뽑아 소녀를 구하세요!"},
        {"Bold", AllScripts()},
    };
    for (const auto& [family, text] : samples) {
        auto font = fonts.Get(family, 30);
        ASSERT_NE(font, nullptr) << family;
        EXPECT_TRUE(font->MissingGlyphs(DecodeUtf8(text)).empty()) << family;
        EXPECT_GT(font->Measure(DecodeUtf8(text)), 0) << family;
    }
}

TEST_F(FontListTest, UnknownFamilyFallsBackToDefaultAndIsReportedOnce) {
    LogCapture log;
    EXPECT_NE(fonts.Get("Fancy", 20), nullptr);
    // The second request uses another size, so a single error for both calls means that the report
    // is tied to the family name and not to each pair of name and size.
    EXPECT_NE(fonts.Get("Fancy", 22), nullptr);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("unknown font family 'Fancy'"));
}

// Faces are read once and shared by the fonts of every size; a font whose faces were first
// opened at another size must measure, lay out and draw exactly as one opened fresh at its own.
TEST(FontSizesTest, AFontOfALaterSizeMatchesOneOpenedFreshAtThatSize) {
    const std::u32string text = DecodeUtf8(AllScripts());
    struct Look {
        int ascent, descent, padTop, padBottom, width;
        Image line;
    };
    // Braced initialisers are evaluated in order, so the four metrics are read before Measure and
    // RenderLine can bring in fallback faces.
    auto look = [&](const std::shared_ptr<Font>& font) {
        return Look{font->ascent(),    font->descent(),     font->padTop(),
                    font->padBottom(), font->Measure(text), font->RenderLine(text, 0xFFFFFFFFu)};
    };
    for (const char* family : {"Default", "Bold"}) {
        // The inner scope ends the reference library before the second one is built. The look
        // outlives it in the optional, which stays empty until the measurement is made.
        std::optional<Look> fresh;
        {
            FontLibrary fonts;
            ASSERT_TRUE(fonts.LoadList(kFontList));
            fresh = look(fonts.Get(family, 17));
        }
        FontLibrary fonts;
        ASSERT_TRUE(fonts.LoadList(kFontList));
        // Size 85 is requested first so that the faces are first opened for another size; the font
        // of size 17 on the next line is then the later one, to be compared with the fresh 17.
        ASSERT_NE(fonts.Get(family, 85), nullptr);
        const Look later = look(fonts.Get(family, 17));
        EXPECT_EQ(later.ascent, fresh->ascent) << family;
        EXPECT_EQ(later.descent, fresh->descent) << family;
        EXPECT_EQ(later.padTop, fresh->padTop) << family;
        EXPECT_EQ(later.padBottom, fresh->padBottom) << family;
        EXPECT_EQ(later.width, fresh->width) << family;
        EXPECT_EQ(later.line.width, fresh->line.width) << family;
        EXPECT_EQ(later.line.height, fresh->line.height) << family;
        EXPECT_TRUE(later.line.pixels == fresh->line.pixels) << family;
    }
}

// The stream is a temporary, closed at the end of its statement, so the content is written out
// before the path is returned.
std::string WriteFile(const std::string& name, const std::string& content) {
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

TEST(FontFaultTest, MissingFontFileIsReportedAndTheNextFaceIsUsed) {
    FontLibrary fonts;
    LogCapture log;
    ASSERT_TRUE(fonts.LoadListText(R"({
        "searchPaths": ["/usr/share/fonts/truetype/noto"],
        "faces": {"Gone": {"file": "NoSuchFont.ttf"}, "NotoSans": {"file": "NotoSans-Regular.ttf"}},
        "families": {"Default": ["Gone", "NotoSans"]}})",
                                   "inline"));
    // Checked before Get, so the missing file has to be reported while the list loads. Its face
    // then takes no place in the font: NotoSans moves up to index 0 and the count is 1.
    EXPECT_TRUE(log.Contains("NoSuchFont.ttf")) << log.Text();
    auto font = fonts.Get("", 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->faceCount(), 1u);
    EXPECT_EQ(font->FaceName(0), "NotoSans");
}

// A family at a new size takes its metrics from faces opened once for every size, and opens a
// fallback face at that size only for text that needs it: the metrics must be those of the faces
// opened at the size, and Latin text must not open the CJK collections.
TEST_F(FontListTest, MetricsAtEverySizeAreThoseOfTheFacesOpenedAtThatSize) {
    // Sizes run 1, 8, 15 and so on up to 155, which is 23 sizes for each of the four families.
    for (const char* family : {"Default", "Bold", "Japanese", "Arabic"})
        for (int size = 1; size <= 160; size += 7) {
            auto font = fonts.Get(family, size);
            ASSERT_NE(font, nullptr);
            TTF_Font* first = font->FaceHandle(0);
            ASSERT_NE(first, nullptr);
            int padTop = 0, padBottom = 0;
            for (std::size_t i = 0; i < font->faceCount(); ++i) {
                TTF_Font* face = font->FaceHandle(i);
                ASSERT_NE(face, nullptr) << font->FaceName(i);
                // Padding is the room a face needs beyond the first one. SDL_ttf gives descent as
                // a negative number, so -5 for the first face and -8 for another give 3 more
                // pixels below. Starting from 0 keeps a smaller face from making the padding
                // negative.
                padTop = std::max(padTop, TTF_FontAscent(face) - TTF_FontAscent(first));
                padBottom = std::max(padBottom, TTF_FontDescent(first) - TTF_FontDescent(face));
            }
            EXPECT_EQ(font->ascent(), TTF_FontAscent(first)) << family << " " << size;
            EXPECT_EQ(font->descent(), -TTF_FontDescent(first)) << family << " " << size;
            EXPECT_EQ(font->padTop(), padTop) << family << " " << size;
            EXPECT_EQ(font->padBottom(), padBottom) << family << " " << size;
        }
}

TEST_F(FontListTest, TextOfOneScriptDrawsTheSameWhicheverFacesWereOpenedBefore) {
    // The same line drawn by a font that opened only its Latin face and by one that had opened
    // every face first.
    auto lazy = fonts.Get("", 31);
    const std::u32string latin = DecodeUtf8("Level Complete 300");
    const Image drawn = lazy->RenderLine(latin, 0xffffffffu);
    // A library of its own keeps the faces opened for the eager font apart from those of the lazy
    // one.
    FontLibrary other;
    ASSERT_TRUE(other.LoadList(kFontList));
    auto eager = other.Get("", 31);
    // The image is dropped; every script is drawn here to open the other faces before the Latin
    // line is drawn.
    eager->RenderLine(DecodeUtf8(AllScripts()), 0xffffffffu);
    EXPECT_EQ(eager->RenderLine(latin, 0xffffffffu).pixels, drawn.pixels);
    EXPECT_EQ(eager->Measure(latin), lazy->Measure(latin));
}

TEST(FontFaultTest, UnreadableFontFileIsSkippedWhenOpened) {
    const std::string junk = WriteFile("junk.ttf", "this is not a font");
    FontLibrary fonts;
    fonts.AddFace({"Junk", junk, 0});
    fonts.AddFace({"NotoSans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0});
    fonts.SetFamily("Default", {"Junk", "NotoSans"});
    // The capture starts after the faces are added, so the message it holds has to come from Get:
    // a file that exists but is no font is found out when it is opened.
    LogCapture log;
    auto font = fonts.Get("", 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FaceName(0), "NotoSans");
    EXPECT_TRUE(log.Contains("cannot open face 'Junk'")) << log.Text();
}

TEST(FontFaultTest, FamilyWithNoUsableFaceGivesNoFontAndNoCrash) {
    FontLibrary fonts;
    fonts.AddFace({"Gone", "/nonexistent/font.ttf", 0});
    fonts.SetFamily("Default", {"Gone"});
    LogCapture log;
    EXPECT_EQ(fonts.Get("", 20), nullptr);
    // Asked twice because the second call meets whatever the first failure left in the library.
    // The number of reports is left open, with one as the minimum.
    EXPECT_EQ(fonts.Get("", 20), nullptr);
    EXPECT_GE(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
}

TEST(FontFaultTest, BadFontListsAreRejectedAndThePreviousListKept) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.LoadList(kFontList));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not json", "{"},
        {"no faces", R"({"families": {"Default": []}})"},
        {"unknown face in family", R"({"faces": {}, "families": {"Default": ["X"]}})"},
        {"default family missing", R"({"faces": {}, "families": {"A": []}, "default": "B"})"},
        {"bad index", R"({"faces": {"A": {"file": "a.ttf", "index": -1}}, "families": {"Default": []}})"},
    };
    for (const auto& [name, text] : cases) {
        // A new capture for each case, so that the exact count of one error belongs to that case
        // alone.
        LogCapture log;
        EXPECT_FALSE(fonts.LoadListText(text, "case")) << name;
        EXPECT_EQ(log.Errors(), 1) << name << ": " << log.Text();
    }
    // None of the rejected lists has a family with a declared face, so a font here can only come
    // from the list loaded at the start.
    EXPECT_NE(fonts.Get("Arabic", 20), nullptr) << "the shipped list is still in use";

    LogCapture log;
    EXPECT_FALSE(fonts.LoadList("/nonexistent/fonts.json"));
    EXPECT_TRUE(log.Contains("/nonexistent/fonts.json"));
}

}  // namespace
