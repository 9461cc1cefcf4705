#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A CPU-side picture: 32-bit pixels 0xAARRGGBB with straight (not premultiplied) alpha, rows top
// to bottom. The same layout as SDL_PIXELFORMAT_ARGB8888, so it moves to and from the device as is.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    Color ColorAt(int x, int y) const;

    // PNG files through stb; false with a message naming the file on failure.
    static bool LoadPng(const std::string& file, Image& out, std::string* error);
    static bool LoadPngFromMemory(const void* data, std::size_t size, Image& out, std::string* error);
    bool SavePng(const std::string& file, std::string* error) const;
};

std::uint32_t PackColor(const Color& c);
Color UnpackColor(std::uint32_t argb);

}  // namespace engine
