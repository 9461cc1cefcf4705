#pragma once

#include <string>
#include <string_view>

namespace engine {

// Turns right-to-left text into the form a plain left-to-right renderer can draw: Arabic letters
// in their contextual presentation forms (Arabic Presentation Forms-B, lam-alef ligatures) and
// every line in visual order, with the paragraph direction right to left. Runs of digits and Latin
// inside the line keep their reading order; paired brackets are mirrored.
//
// The result must be drawn left to right WITHOUT further shaping (see TextRenderer): a shaping
// renderer would reorder and re-join it a second time.
//
// Lines (split at '\n') are shaped independently. Joiner fill characters and invisible bidi
// controls are dropped from the output, since fonts have no glyphs for them.
class ArabicShaper {
  public:
    static std::string Shape(std::string_view utf8);
    static std::u32string ShapeLine(std::u32string_view logical);
};

// True for code points of the Arabic blocks and their presentation forms.
bool IsArabicCodePoint(char32_t c);
// True when the text contains any Arabic code point (the renderer then wraps from the right).
bool ContainsArabic(std::u32string_view text);

}  // namespace engine
