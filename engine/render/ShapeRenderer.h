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
// ShapePicture). Tint and dissolve never re-rasterise.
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

  private:
    ShapePicture picture_;
    bool reportedPoints_ = false;
};

}  // namespace engine
