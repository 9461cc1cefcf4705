#pragma once

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRaster.h"

namespace engine {

// A vector shape (rectangle, rounded rectangle, circle, capsule, polygon) with fill, linear
// gradient, outline and soft edge. The shape is rasterised once into a texture at the pixel size
// it appears at and then drawn as one quad (1:1, the cheap case for the software backend); it is
// rasterised again only when its look or its on-screen size changes. While the size keeps changing
// (a pulse, a zoom) it is rasterised at quarter-octave steps and scaled, and once the size has held
// still for a moment it is rasterised at its exact size again. Tint and dissolve never re-rasterise.
// A material with "_HColor" paints the shape instead of tinting it: fill times its "_Color", the
// gradient's far end (the highlight; the fill colour when there is no gradient) times "_HColor".
class ShapeRenderer : public Renderer {
  public:
    ShapeStyle style;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("shape", style.kind);
        v("size", style.size);
        v("cornerRadius", style.cornerRadius);
        v("points", style.points);
        v("filled", style.filled);
        v("fillColor", style.fillColor);
        v("gradient", style.gradient);
        v("gradientColor", style.gradientColor);
        v("gradientAngle", style.gradientAngle);
        v("outlineWidth", style.outlineWidth);
        v("outlineColor", style.outlineColor);
        v("softness", style.softness);
    }

    void Draw(RenderContext& ctx) override;
    // How many times the shape was rasterised (tests, benchmarks).
    int bakeCount() const { return bakes_; }
    // The shape as drawn, with the materials' colours applied; `tint` receives what is left to
    // multiply the picture by.
    ShapeStyle EffectiveStyle(Color& tint) const;

  private:
    ShapeStyle baked_;
    Vec2 bakedScale_{0};
    Vec2 lastScale_{0};
    int unsettledDraws_ = 0;
    Rect area_;
    Image image_;
    BakedPicture picture_;
    std::uint64_t bakeKey_ = 0;
    int bakes_ = 0;
};

}  // namespace engine
