// Arabic shaping: contextual forms, lam-alef ligatures, right-to-left visual order with embedded
// left-to-right runs, and UTF-8 decoding of what comes in.
#include <gtest/gtest.h>

#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    const char* input;
    std::u32string expected;  // visual order, presentation forms
};

class ArabicShaperTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ArabicShaperTable, GivesVisualPresentationForms) {
    const auto& c = GetParam();
    EXPECT_EQ(DecodeUtf8(ArabicShaper::Shape(c.input)), c.expected);
}

// Expected forms: U+FExx code points of Arabic Presentation Forms-B, listed left to right as drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArabicShaperTable,
    ::testing::Values(
        // seen initial, lam-alef final ligature (lam joined to seen), meem isolated after alef
        ShapeCase{"SalamWithLamAlef", "سلام", U"\uFEE1\uFEFC\uFEB3"},
        // meem initial, reh final, hah initial (reh does not join left), beh medial, alef final
        ShapeCase{"Marhaba", "مرحبا", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        ShapeCase{"LamAlefIsolated", "لا", U"\uFEFB"}, ShapeCase{"SingleLetterIsolated", "ب", U"\uFE8F"},
        // digits keep their order and sit at the visual left of a right-to-left line
        ShapeCase{"TrailingDigits", "العدد 123", U"123 \uFEA9\uFEAA\uFECC\uFEDF\uFE8D"},
        ShapeCase{"LatinWordKeepsOrder", "مرحبا Bob", U"Bob \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // brackets are mirrored, so they still open before and close after the word
        ShapeCase{"BracketsMirrored", "(مرحبا)", U"(\uFE8E\uFE92\uFEA3\uFEAE\uFEE3)"},
        // harakat follow their base letter in the visual string
        ShapeCase{"MarksAfterBase", "بِسْمِ", U"\uFEE2\u0650\uFEB4\u0652\uFE91\u0650"},
        ShapeCase{"LatinOnlyUnchanged", "Level 12", U"Level 12"}, ShapeCase{"Empty", "", U""},
        // each line is its own paragraph; line order stays
        ShapeCase{"LinesShapedSeparately", "لا\nب", U"\uFEFB\n\uFE8F"},
        // invisible direction marks are removed (fonts have no glyph for them)
        ShapeCase{"BidiMarksDropped", "\u200Fب\u200E", U"\uFE8F"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ArabicShaperTest, ShapedTextHasNoBaseArabicLettersLeft) {
    const std::string shaped = ArabicShaper::Shape("اسحب الدبوس لإنقاذ الفتاة");
    for (char32_t c : DecodeUtf8(shaped)) {
        EXPECT_FALSE(c >= 0x0621 && c <= 0x064A) << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(c, 0xFEFF) << "ligature fill characters are removed";
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Table : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Table, DecodesOrReplaces) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Table,
                         ::testing::Values(Utf8Case{"MixedWidths", "a\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80",
                                                    U"a\u0416\u4E2D\U0001F600"},
                                           Utf8Case{"TruncatedAtEnd", "a\xE4\xB8", U"a\uFFFD\uFFFD"},
                                           Utf8Case{"StrayContinuation", "\x80z", U"\uFFFDz"},
                                           Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80",
                                                    U"\uFFFD\uFFFD\uFFFD\uFFFD"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Utf8Test, EncodeRoundTrips) {
    const std::u32string text = U"a\u0416\u4E2D\U0001F600\uFEFC";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
}

}  // namespace
