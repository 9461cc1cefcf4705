#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/image/Image.h"

namespace engine {

enum class ShapeKind { Rectangle, RoundedRectangle, Circle, Capsule, Polygon };
ENGINE_ENUM_NAMES(ShapeKind, {"Rectangle", ShapeKind::Rectangle},
                  {"RoundedRectangle", ShapeKind::RoundedRectangle}, {"Circle", ShapeKind::Circle},
                  {"Capsule", ShapeKind::Capsule}, {"Polygon", ShapeKind::Polygon})

// How a shape looks, in its own units (centred on the origin, except polygons, whose points are
// where they are). The outline lies inside the outer edge, so `size` is the size on screen.
struct ShapeStyle {
    ShapeKind kind = ShapeKind::RoundedRectangle;
    Vec2 size{1, 1};
    float cornerRadius = 0.2f;
    std::vector<Vec2> points;
    bool filled = true;
    Color fillColor = Color::White();
    // Linear gradient from fillColor to gradientColor along gradientAngle (degrees; 90 = bottom
    // to top) across the shape.
    bool gradient = false;
    Color gradientColor = Color::White();
    float gradientAngle = 90;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    // Width of the edge fall-off in units (0: one pixel, antialiasing only); larger values make
    // soft shadows and glows.
    float softness = 0;

    bool operator==(const ShapeStyle&) const = default;
    // Local bounds of the outer edge.
    Rect Bounds() const;
    // Signed distance (units, negative inside) from p to the outer edge.
    float Distance(const Vec2& p) const;
};

// Rasterises the shape with distance-based antialiasing at the given pixels per unit along x and
// y; `area` receives the local rectangle the image covers (bounds plus the soft margin).
Image BakeShape(const ShapeStyle& style, Vec2 pixelsPerUnit, Rect& area);

// One rectangle of a picture cut up for copying (image pixels, row 0 at the top).
struct BlitPiece {
    int x = 0, y = 0, width = 0, height = 0;
    bool opaque = false;  // every pixel fully opaque: may be copied without blending
    bool operator==(const BlitPiece&) const = default;
};

// Cuts a picture into pieces for the software backend, where an unblended copy costs a fraction
// of a blended one: fully opaque rectangles (one per band of rows) to be copied, the rest of each
// band to be blended, and fully transparent rows and columns at the sides left out. The pieces
// never overlap and together hold every pixel that is not fully transparent. Bands are chosen to
// minimise an estimate of the drawing time (a fixed cost per copy plus a cost per pixel), so a
// plain rectangle gets one band and a disc a few. An empty list: nothing to draw.
std::vector<BlitPiece> SplitForBlit(const Image& image);

// The built-in noise in 0..1 at texture coordinates (u, v).
float DissolveNoise(float u, float v);

// Dissolve in two parts. The noise value of every pixel of a width x height picture depends on
// the size and the noise only: from the red channel of `noise` (stretched over the picture) or a
// built-in value noise. A dissolve whose amount changes every frame makes it once.
struct DissolveField {
    static constexpr int kLevels = 1024;
    std::vector<float> value;  // per pixel, row by row
    // Pixel indices grouped by value: level k (values in [k, k + 1) / kLevels, 1 in the last) holds
    // byValue[levelStart[k] .. levelStart[k + 1]).
    std::vector<std::uint32_t> byValue;
    std::vector<std::uint32_t> levelStart;
};
DissolveField MakeDissolveField(int width, int height, const Image* noise);
// The alpha cut of `source` into `out` (resized to match) with a field made for its size: pixels
// whose noise value lies below `amount` vanish; a narrow band above it takes `edgeColor` when `edge`
// is set. amount <= 0 leaves the picture whole, >= 1 clears it. With `previous`, `out` already holds
// the cut at that amount (same source, field and edge): only the pixels whose value lies between
// the two amounts or in either band are made again.
void DissolveInto(const Image& source, const DissolveField& field, float amount, bool edge,
                  const Color& edgeColor, Image& out, std::optional<float> previous = std::nullopt);

}  // namespace engine
