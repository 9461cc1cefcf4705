#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/text/RichText.h"
#include "engine/text/TextRenderer.h"

namespace engine {

ENGINE_ENUM_NAMES(HorizontalAlign, {"Left", HorizontalAlign::Left}, {"Center", HorizontalAlign::Center},
                  {"Right", HorizontalAlign::Right})
ENGINE_ENUM_NAMES(VerticalAlign, {"Top", VerticalAlign::Top}, {"Middle", VerticalAlign::Middle},
                  {"Bottom", VerticalAlign::Bottom})

// What a text on screen (TextLabel) and a text in the world (WorldText) are made of: the text
// with its markup, a font family of the font list (empty is the default family), a size and an
// outline width in the owner's units, alignment, wrapping and line spacing. Sizes become pixels
// by the owner's pixels per unit when the text is drawn.
struct TextFields {
    std::string text;
    std::string font;
    float fontSize = 40;
    HorizontalAlign alignment = HorizontalAlign::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    bool outline = false;
    float outlineWidth = 3;
    Color outlineColor = Color::Black();
    bool richText = true;

    template <class V>
    void ReflectText(V& v) {
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("verticalAlignment", verticalAlignment);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
        v("outline", outline);
        v("outlineWidth", outlineWidth);
        v("outlineColor", outlineColor);
        v("richText", richText);
    }

    void SetText(std::string value) { text = std::move(value); }
    // The text that is drawn: with richText, the markup becomes colour runs.
    RichText Parsed() const;
    // The text that is drawn (markup removed when richText).
    std::string DisplayText() const { return Parsed().plain; }
    // The style at this many pixels per unit, in colour rgb (its alpha is left to the drawing).
    TextStyle Style(const Color& rgb, float pixelsPerUnit, int maxPixels = 1 << 20) const;
    // Everything the picture depends on, for a box of w x h pixels: a new key means a new picture.
    std::string PictureKey(const TextStyle& style, int w, int h) const;
};

}  // namespace engine
