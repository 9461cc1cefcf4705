#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

// Pixel rectangle [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A picture as runs along its rows: fully transparent pixels left out, fully opaque runs copied,
// the rest blended. The offscreen software device draws baked pictures 1:1 into its own pixels this
// way, several times faster than SDL's blended copy, which tests and blends every pixel on its own.
// The runs only describe the picture; Draw takes the pixels from the Image they were made from.
class PixelRuns {
  public:
    PixelRuns() = default;
    explicit PixelRuns(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }

    // Draws `source` (the picture the runs were made from) onto ARGB pixels `dst`, rows `pitch`
    // pixels apart, with its top-left corner at (x, y); only pixels inside `clip` change. The
    // result is that of SDL's blended software copy, to the bit.
    void Draw(const Image& source, std::uint32_t* dst, int pitch, int x, int y, const PixelBox& clip) const;

  private:
    struct Run {
        std::uint16_t x = 0;
        std::uint16_t length = 0;
        bool opaque = false;
    };
    int width_ = 0, height_ = 0;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStart_;  // runs of row y: [rowStart_[y], rowStart_[y + 1])
};

// SDL's blended software copy of n straight-alpha pixels `src` onto `dst`, to the bit (the blend
// Draw uses): a transparent source pixel leaves its destination, an opaque one replaces it.
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n);

// Copies n pixels. Rows are copied with vector moves rather than memcpy: the C library copies
// rows of a picture's width with the string-move instruction, which on the processors we run on is
// several times slower at some distances between source and destination (a 540 x 960 screen
// copied row by row took 0.78 ms through memcpy, 0.1 ms this way).
void CopyRow(const std::uint32_t* src, std::uint32_t* dst, int n);

// SDL's blended software fill of n pixels with one straight-alpha colour `argb`, to the bit.
void BlendFillRow(std::uint32_t argb, std::uint32_t* dst, int n);

// Draws `source` stretched over the destination rectangle `to` (nearest pixel, as SDL's scaled
// copy samples) onto ARGB pixels `dst`, blended as Draw blends; only pixels inside `clip` change.
// For pictures drawn at a passing size (a shape whose size is animated), where making runs for
// each size would cost more than it saves.
void DrawStretched(const Image& source, std::uint32_t* dst, int pitch, const PixelBox& to,
                   const PixelBox& clip);

// SDL's blended software copy of `source` tinted by `tint` (ARGB: each channel and the alpha
// multiply the picture's, as a texture's colour and alpha modulation do) onto ARGB pixels `dst`
// over the destination rectangle `to`, to the bit: 1:1 when `to` has the picture's size, else
// stretched with SDL's own nearest-pixel stepping. Only pixels inside `clip` change. SDL cuts the
// source of a clipped stretched copy its own way, so a stretched `to` must lie wholly inside
// `clip`: false (nothing drawn) when it does not. For fades and tints, where SDL's modulated copy
// costs several times its plain one.
bool DrawModulated(const Image& source, std::uint32_t tint, std::uint32_t* dst, int pitch, const PixelBox& to,
                   const PixelBox& clip);

}  // namespace engine
