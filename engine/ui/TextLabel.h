#pragma once

#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextFields.h"

namespace engine {

// A text in the object's rectangle: a font family of the font list (assets/fonts.json; empty is
// the default family), a size in canvas units, colour, alignment, wrapping at the rectangle's
// width and an optional outline. Text is drawn exactly as given: right-to-left text arrives
// shaped (ArabicShaper) and is not shaped again. With richText, "<color=#ff0000>..</color>" draws
// its stretch in that colour and the other tags of ParseRichText are left out of what is drawn.
//
// The picture is rendered at the on-screen pixel size and kept until the text, the style or the
// on-screen size changes; canvas-group fades only change how it is blended. While the on-screen
// scale keeps changing (a view popping in scales its panel every frame) the picture is rendered
// once at the canvas scale (half-octave steps of it for a text zoomed far) and drawn stretched,
// as shapes are; once the scale has held still for kSettleDraws draws it is rendered at its exact
// size again. A pop-in that ends at scale 1 so ends on that very picture, drawn 1:1, having
// rendered its text twice (first drawn, then moving) rather than at every passing size.
//
//   still --scale changes within kSettleDraws draws of the last change--> moving (canvas-scale
//   picture, stretched) --kSettleDraws draws at one scale--> still (exact picture)
class TextLabel : public Graphic, public TextFields {
  public:
    // Best fit: a text too large for the rectangle (or one that would cut a word) is drawn smaller,
    // down to minFontSize, so a longer translation still fits its button.
    bool bestFit = false;
    float minFontSize = 18;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        ReflectText(v);
        v("bestFit", bestFit);
        v("minFontSize", minFontSize);
    }

    void Draw(UiDrawArgs& args) override;

    // How many times the picture was rendered (tests).
    int renderCount() const { return renders_; }
    // True while the picture is drawn stretched because the on-screen scale keeps changing.
    bool drawnStretched() const { return moving_; }
    static constexpr int kSettleDraws = 20;
    // True after a font could not be found for this label (the error was logged once).
    bool fontMissing() const { return fontMissing_; }

    // The pixel size the text was last drawn at (smaller than asked for after a best fit).
    int drawnPixelSize() const { return drawnSize_; }

    // The font's text with markup tags left out.
    static std::string StripMarkup(const std::string& text);

  private:
    // Follows the on-screen scale from draw to draw (see the states above).
    void TrackScale(Vec2 scale);

    std::string key_;
    Vec2 lastScale_{-1, -1};
    int drawsSinceChange_ = 0;
    bool moving_ = false;
    Image image_;
    BakedPicture picture_;
    int renders_ = 0;
    int drawnSize_ = 0;
    bool fontMissing_ = false;
};

}  // namespace engine
