#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text drawn in its own colour: code points [start, end) of the plain text.
struct ColorRun {
    std::size_t start = 0;
    std::size_t end = 0;
    Color color;
};

// Text with its markup taken out: the plain text to lay out and the colour runs to draw it with.
struct RichText {
    std::string plain;
    std::vector<ColorRun> runs;  // in order, not overlapping; text outside them keeps the label's colour
};

// Reads the small markup of labels: "<color=#rrggbb>", "<color=#rrggbbaa>" or a colour name
// (red, green, blue, yellow, orange, white, black, grey, cyan, magenta) up to "</color>", which
// nest; "<b>", "<i>", "<u>", "<s>", "<size=..>", "<material=..>" and their ends are taken out and
// otherwise ignored. Anything else in angle brackets ("a < b > c", "<colour>", a colour that does
// not parse) stays text, so no input is lost. An unclosed colour runs to the end of the text; a
// stray closing tag is dropped.
RichText ParseRichText(std::string_view text);

}  // namespace engine
