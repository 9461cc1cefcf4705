#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// A CPU-side picture: width × height pixels, row-major from the top-left, each pixel 0xAARRGGBB
// with straight (not premultiplied) alpha. This is the layout of SDL_PIXELFORMAT_ARGB8888, so a
// texture can be made from `pixels` directly.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0);

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Draws src with its top-left corner at (x, y) using "source over" blending; parts outside
    // this image are clipped.
    void BlendOver(const Image& src, int x, int y);
    // Bytes R, G, B, A per pixel (for PNG writers).
    std::vector<std::uint8_t> ToRGBA() const;
    // The surface's pixels in this layout (any SDL pixel format; converted when needed). An empty
    // image when the surface is null or cannot be converted.
    static Image FromSurface(SDL_Surface* surface);
};

std::uint32_t ToARGB(const Color& c);

}  // namespace engine
