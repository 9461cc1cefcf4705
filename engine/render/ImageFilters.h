#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/Image.h"
#include "engine/render/PixelRuns.h"

namespace engine {

// Filters that camera effects run on pictures kept in memory. They never touch a render device,
// so a windowed (graphics card) renderer never has to read pixels back for them.
//
// Pictures are ARGB8888. The effect pictures are premultiplied (colour times alpha): a camera
// that draws onto transparent black gets exactly that from the usual "source over" blending, and
// averaging premultiplied pixels is what keeps a blurred edge from darkening.

// Pixels read in place: rows `pitch` pixels apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    static PixelView Of(const Image& image) {
        return {image.pixels.data(), image.width, image.height, image.width};
    }
};

// Pixels written in place: a picture of width x height lands with its (0, 0) at (originX, originY)
// of `pixels` (rows `pitch` apart); only pixels inside `clip` (in the same coordinates) change.
struct PixelCanvas {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int originX = 0, originY = 0;
    int width = 0, height = 0;
    PixelBox clip;
    static PixelCanvas Of(Image& image) {
        return {image.pixels.data(),
                image.width,
                0,
                0,
                image.width,
                image.height,
                {0, 0, image.width, image.height}};
    }
};

// Conversions between straight and premultiplied alpha (in place, and into another picture).
void Premultiply(Image& image);
void Unpremultiply(const Image& premultiplied, Image& straight);

// The cone-tap blur: each destination pixel is the mean of four bilinear samples of the source at
// (-o, -o), (-o, o), (o, o), (o, -o) source texels around the destination pixel's centre mapped into
// the source. The destination may be smaller (a down-sample: with o = 1 and a quarter size, the
// four samples cover the 4 x 4 source block exactly). Premultiplied in and out. `scratch` is
// reused between calls so that a frame allocates nothing. With `live`, source pixels outside that
// box are known to be transparent black and are not read. Returns the box of the destination
// outside which it is transparent black.
PixelBox FourTapFilter(const PixelView& source, Image& destination, float offset,
                       std::vector<std::uint32_t>& scratch, const PixelBox* live = nullptr);

// How the cut-out turns blurred coverage into a surface.
struct CutOutStyle {
    float threshold = 0.5f;       // coverage (alpha 0..1) at which the surface begins
    float edge = 0.06f;           // coverage over which the edge goes from clear to opaque (its smoothing)
    Color tint = Color::White();  // multiplies the blurred colour; its alpha is the surface's opacity
    Color rimColor = Color(1, 1, 1, 0);  // mixed in (by its alpha) just inside the edge
    float rimWidth = 0.15f;              // coverage above the threshold over which the rim fades out
};

enum class CutOutMode {
    Blend,  // "source over" the canvas, as the renderers blend
    Write,  // the surface replaces the canvas where it is; the canvas is left alone elsewhere
};

// Scales the premultiplied coverage picture up to the canvas size with bilinear filtering, turns
// coverage above the threshold into an opaque surface of the blurred colour (un-premultiplied, so
// the drops' own colour shows) with a smooth edge and an optional lighter rim, and leaves pixels
// below the threshold untouched (transparent). Returns the number of pixels written.
int CutOut(const Image& coverage, const PixelCanvas& canvas, const CutOutStyle& style, CutOutMode mode);

}  // namespace engine
