/*
 * Builds, blends and converts CPU pictures whose pixels are 0xAARRGGBB integers with straight
 * alpha. SDL surfaces come in through a conversion to that layout, blending combines two pictures
 * pixel by pixel, and the other conversions give RGBA bytes or pack a float colour into one pixel.
 */
#include "engine/text/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Negative sizes become 0. The members are initialised in the order they are declared, so the
// pixel count uses the clamped width and height.
Image::Image(int w, int h, std::uint32_t fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

namespace {

// Straight-alpha "source over": out = src + dst × (1 - srcA), with colours weighted by alpha.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    const std::uint32_t da = dst >> 24;
    const std::uint32_t inv = 255 - sa;
    // Alpha of the result, scaled by 255.
    const std::uint32_t oa255 = sa * 255 + da * inv;
    if (oa255 == 0) return 0;
    auto channel = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        // Adding half the divisor rounds to nearest, and the sum stays below 2^24.
        // Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF has oa255 = 128 * 255 + 255
        // * 127 = 65025, which gives red 128, blue 127 and alpha 255: 0xFF80007F.
        return (s * sa * 255 + d * da * inv + oa255 / 2) / oa255;
    };
    const std::uint32_t oa = (oa255 + 127) / 255;
    return (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

void Image::BlendOver(const Image& src, int x, int y) {
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + src.width, width);
    const int y1 = std::min(y + src.height, height);
    for (int ty = y0; ty < y1; ++ty) {
        // Subtracting x and y turns target coordinates back into source ones: at x = -4, drawing
        // starts at target column 0 and source column 4.
        const std::uint32_t* s = &src.pixels[static_cast<std::size_t>(ty - y) * src.width + (x0 - x)];
        std::uint32_t* d = &pixels[static_cast<std::size_t>(ty) * width + x0];
        for (int tx = x0; tx < x1; ++tx, ++s, ++d)
            *d = Over(*s, *d);
    }
}

std::vector<std::uint8_t> Image::ToRGBA() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels.size() * 4);
    for (std::uint32_t p : pixels) {
        // Shifting the integer makes the byte order independent of the machine: 0x80112233 gives
        // 11 22 33 80.
        out.push_back(static_cast<std::uint8_t>(p >> 16));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    return out;
}

Image Image::FromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            Log::Error(std::string("Image: cannot convert a surface to ARGB8888: ") + SDL_GetError());
            return {};
        }
    }
    Image img(argb->w, argb->h);
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may include padding after the pixels, so each row is located
        // by byte offset and copied on its own.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width);
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    // Only the converted copy is freed here; the surface passed in still belongs to the caller.
    if (argb != surface) SDL_FreeSurface(argb);
    return img;
}

std::uint32_t ToARGB(const Color& c) {
    auto byte = [](float v) {
        // Components outside 0 to 1 are clamped so that they cannot spill into a neighbouring
        // channel; 0.5 gives 127.5, which rounds to 128.
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace engine
