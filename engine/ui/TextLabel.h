#pragma once

#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/RenderDevice.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_ENUM_NAMES(HorizontalAlign, {"Left", HorizontalAlign::Left}, {"Center", HorizontalAlign::Center},
                  {"Right", HorizontalAlign::Right})
ENGINE_ENUM_NAMES(VerticalAlign, {"Top", VerticalAlign::Top}, {"Middle", VerticalAlign::Middle},
                  {"Bottom", VerticalAlign::Bottom})

// A text in the object's rectangle: a font family of the font list (assets/fonts.json; empty is
// the default family), a size in canvas units, colour, alignment, wrapping at the rectangle's
// width and an optional outline. Text is drawn exactly as given: right-to-left text arrives
// shaped (ArabicShaper) and is not shaped again. With richText, "<color=#ff0000>..</color>" draws
// its stretch in that colour and the other tags of ParseRichText are left out of what is drawn.
//
// The picture is rendered at the on-screen pixel size and kept until the text, the style or the
// on-screen size changes; canvas-group fades only change how it is blended.
class TextLabel : public Graphic {
  public:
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
    void Reflect(V& v) {
        Graphic::Reflect(v);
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
    void Draw(UiDrawArgs& args) override;

    // The text that is drawn (markup removed when richText).
    std::string DisplayText() const;
    // How many times the picture was rendered (tests).
    int renderCount() const { return renders_; }
    // True after a font could not be found for this label (the error was logged once).
    bool fontMissing() const { return fontMissing_; }

    // The font's text with markup tags left out.
    static std::string StripMarkup(const std::string& text);

  private:
    std::string key_;
    Image image_;
    GpuTexture gpu_;
    int renders_ = 0;
    bool fontMissing_ = false;
};

}  // namespace engine
