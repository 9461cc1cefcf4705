#pragma once

#include <cstdint>
#include <string>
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
    Color ColorAt(int x, int y) const;

    // Draws src with its top-left corner at (x, y) using "source over" blending; parts outside
    // this image are clipped.
    void BlendOver(const Image& src, int x, int y);
    // Bytes R, G, B, A per pixel (for PNG writers).
    std::vector<std::uint8_t> ToRGBA() const;
    // The surface's pixels in this layout (any SDL pixel format; converted when needed). An empty
    // image when the surface is null or cannot be converted.
    static Image FromSurface(SDL_Surface* surface);

    // PNG files through stb; false with a message naming the file on failure.
    static bool LoadPng(const std::string& file, Image& out, std::string* error);
    // PNG or JPEG bytes (downloaded pictures).
    static bool DecodeFromMemory(const void* data, std::size_t size, Image& out, std::string* error);
    bool SavePng(const std::string& file, std::string* error) const;
};

std::uint32_t PackColor(const Color& c);
Color UnpackColor(std::uint32_t argb);

}  // namespace engine
