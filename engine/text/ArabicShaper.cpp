#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Invisible characters that fonts do not draw and that have done their work once the line is in
// visual order: fills left behind by ligatures (U+FEFF), marks and embedding controls.
bool IsDroppedAfterShaping(char32_t c) {
    return c == FRIBIDI_CHAR_FILL || c == 0x200E || c == 0x200F || c == 0x061C ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

bool IsArabicCodePoint(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool ContainsArabic(std::u32string_view text) {
    for (char32_t c : text)
        if (IsArabicCodePoint(c)) return true;
    return false;
}

std::u32string ArabicShaper::ShapeLine(std::u32string_view logical) {
    const auto len = static_cast<FriBidiStrIndex>(logical.size());
    if (len == 0) return {};

    std::vector<FriBidiChar> str(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    std::vector<FriBidiArabicProp> joining(logical.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // The whole line reads right to left, whatever its first strong character is: a label that
    // starts with a number or a Latin brand name still belongs to a right-to-left interface.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) {
        Log::Error("ArabicShaper: bidi level resolution failed; text left unshaped");
        return std::u32string(logical);
    }

    // Joining and shaping work on the logical order; reordering comes last.
    fribidi_get_joining_types(str.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
    if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(), nullptr) == 0) {
        Log::Error("ArabicShaper: reordering failed; text left in logical order");
    }

    std::u32string out;
    out.reserve(str.size());
    for (FriBidiChar c : str)
        if (!IsDroppedAfterShaping(c)) out.push_back(static_cast<char32_t>(c));
    return out;
}

std::string ArabicShaper::Shape(std::string_view utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    std::u32string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(U'\n', start);
        const std::u32string_view line = std::u32string_view(text).substr(
            start, end == std::u32string::npos ? std::u32string::npos : end - start);
        out += ShapeLine(line);
        if (end == std::u32string::npos) break;
        out.push_back(U'\n');
        start = end + 1;
    }
    return EncodeUtf8(out);
}

}  // namespace engine
