#pragma once

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapePicture.h"
#include "engine/render/ShapeRaster.h"

namespace engine {

// A vector shape (rectangle, rounded rectangle, circle, capsule, polygon) with fill, linear
// gradient, outline and soft edge. The shape is rasterised once into a texture at the pixel size
// it appears at and then drawn as one quad (1:1, the cheap case for the software backend); it is
// rasterised again only when its look or its on-screen size changes. While the size keeps changing
// (its own size animated, a pulse, a zoom) it is drawn from stretched quarter-octave pictures, and
// once the size has held still for a moment it is rasterised at its exact size again (see
// ShapePicture). Tint and dissolve never re-rasterise. A material with "_HColor" paints the shape
// instead of tinting it: fill times its "_Color", the gradient's far end (the highlight; the fill
// colour when there is no gradient) times "_HColor". A material with "_MainTex" lays that picture
// over the shape, stretched across its bounds (v up) and multiplied with it, outline included: a
// pattern or skin on a piece of a figure. Changing the picture (or its pixels) re-makes the covered
// copy, not the rasterised shape.
class ShapeRenderer : public Renderer {
  public:
    // A polygon of more points is refused in a file and not drawn (error logged) when set in code.
    static constexpr std::size_t kMaxPolygonPoints = 8192;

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

    void CheckLimits(ReadContext& ctx);
    void Draw(RenderContext& ctx) override;
    // How many times the shape was rasterised (tests, benchmarks).
    int bakeCount() const { return picture_.bakeCount(); }
    // The shape as drawn, with the materials' colours applied; `tint` receives what is left to
    // multiply the picture by.
    ShapeStyle EffectiveStyle(Color& tint) const;

  private:
    // The rasterised picture with the material's texture laid over it.
    struct Covered {
        std::uint64_t sourceKey = 0;
        const Texture* texture = nullptr;
        std::uint64_t textureVersion = 0;
        Rect bounds;
        std::uint64_t key = 0;
        Image image;
        BakedPicture picture;
    };
    const Covered& Cover(const ShapePicture::View& pic, const Texture& texture);

    ShapePicture picture_;
    Covered covered_;
    bool reportedPoints_ = false;
};

}  // namespace engine
