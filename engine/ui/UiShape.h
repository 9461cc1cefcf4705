#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/render/ShapePicture.h"
#include "engine/render/ShapeRaster.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A vector shape filling the object's rectangle: rounded panels, pills, discs, gradients,
// outlines and soft shadows (softness widens the edge fall-off; `offset` shifts the shape, in
// canvas units, for drop shadows). It is rasterised at the pixel size it appears at, so edges stay
// crisp at every screen size, and again only when its look or on-screen size changes (while that
// keeps changing, from stretched quarter-octave pictures: see ShapePicture). Sizes
// (cornerRadius, outlineWidth, softness) are canvas units.
class UiShape : public Graphic {
  public:
    ShapeKind shape = ShapeKind::RoundedRectangle;
    float cornerRadius = 24;
    bool gradient = false;
    Color gradientColor = Color::White();
    float gradientAngle = 90;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    float softness = 0;
    Vec2 offset{0, 0};

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("shape", shape);
        v("cornerRadius", cornerRadius);
        v("gradient", gradient);
        v("gradientColor", gradientColor);
        v("gradientAngle", gradientAngle);
        v("outlineWidth", outlineWidth);
        v("outlineColor", outlineColor);
        v("softness", softness);
        v("offset", offset);
    }

    void Draw(UiDrawArgs& args) override;
    // A rectangle of one colour, drawn as a fill rather than a baked picture.
    bool IsPlainFill() const;
    bool HitsAt(const Vec2& layoutPoint, const UiNode& node) const override;
    int bakeCount() const { return picture_.bakeCount(); }

  private:
    ShapeStyle Style(const Rect& r) const;
    ShapePicture picture_;
};

}  // namespace engine
