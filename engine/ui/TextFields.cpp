/*
 * Turns text settings into what rendering needs: parsed text, a style in pixels and a key for the
 * finished picture. Style comes first, since PictureKey takes its pixel size and colours from the
 * result.
 */
#include "engine/ui/TextFields.h"

#include <algorithm>
#include <cmath>

#include "engine/image/Image.h"

namespace engine {

RichText TextFields::Parsed() const {
    if (richText) return ParseRichText(text);
    RichText plain;
    plain.plain = text;
    return plain;
}

TextStyle TextFields::Style(const Color& rgb, float pixelsPerUnit, int maxPixels) const {
    TextStyle style;
    style.family = font;
    // Size 40 at 1.5 pixels per unit gives 60; a tiny scale still gives 1.
    style.size = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, maxPixels);
    // The fixed alpha keeps fades out of the key, so fading needs no new picture.
    style.color = Color(rgb.r, rgb.g, rgb.b, 1);
    style.horizontal = alignment;
    style.vertical = verticalAlignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.outline = outline;
    style.outlineWidth = std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit)));
    style.outlineColor = outlineColor;
    return style;
}

std::string TextFields::PictureKey(const TextStyle& style, int w, int h) const {
    std::string key = text;
    // Separators keep neighbouring fields apart: text "ab" with font "c" differs from "a" with
    // "bc".
    key +=
        '\x1f' + font + '\x1f' + std::to_string(style.size) + '\x1f' +
        std::to_string(PackColor(style.color)) + '\x1f' + std::to_string(static_cast<int>(alignment)) +
        std::to_string(static_cast<int>(verticalAlignment)) + (wrap ? "w" : "n") + (richText ? "r" : "p") +
        std::to_string(lineSpacing) + '\x1f' +
        (outline ? std::to_string(style.outlineWidth) + ":" + std::to_string(PackColor(outlineColor)) : "-") +
        '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
    return key;
}

}  // namespace engine
