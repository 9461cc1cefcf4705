#include "engine/render/PixelRuns.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxSide = 65535;  // run positions are 16 bits

// SDL's software blend of a straight-alpha pixel, to the bit: each channel, alpha included as if
// its source were 255, is s * a / 256 + d * (255 - a) / 256, each product rounded down.
std::uint32_t Blend(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24, rest = 255u - a;
    auto channel = [&](int shift) {
        return (((((s >> shift) & 255u) * a) >> 8) + ((((d >> shift) & 255u) * rest) >> 8)) << shift;
    };
    const std::uint32_t alpha = ((a * 255u) >> 8) + (((d >> 24) * rest) >> 8);
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}
}  // namespace

PixelRuns::PixelRuns(const Image& image) {
    if (image.empty()) return;
    if (image.width > kMaxSide || image.height > kMaxSide) {
        Log::Error("render: picture too large to draw in runs");
        return;
    }
    width_ = image.width;
    height_ = image.height;
    rowStart_.reserve(height_ + 1);
    for (int y = 0; y < height_; ++y) {
        rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
        const std::uint32_t* row = &image.pixels[static_cast<std::size_t>(y) * width_];
        int x = 0;
        while (x < width_) {
            const std::uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            int end = x + 1;
            while (end < width_) {
                const std::uint32_t b = row[end] >> 24;
                if (b == 0 || (b == 255) != opaque) break;
                ++end;
            }
            runs_.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x), opaque});
            x = end;
        }
    }
    rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

void PixelRuns::Draw(const Image& source, std::uint32_t* dst, int pitch, int x, int y,
                     const PixelBox& clip) const {
    if (source.width != width_ || source.height != height_) {
        Log::Error("render: the picture does not match its runs");
        return;
    }
    const int rowBegin = std::max(0, clip.y0 - y), rowEnd = std::min(height_, clip.y1 - y);
    for (int row = rowBegin; row < rowEnd; ++row) {
        const std::uint32_t* src = &source.pixels[static_cast<std::size_t>(row) * width_];
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y + row) * pitch;
        for (std::uint32_t i = rowStart_[row]; i < rowStart_[row + 1]; ++i) {
            const Run& r = runs_[i];
            // The run's columns on the destination, cut to the clip.
            const int from = std::max(x + r.x, clip.x0), to = std::min(x + r.x + r.length, clip.x1);
            if (from >= to) continue;
            const std::uint32_t* s = src + (from - x);
            std::uint32_t* d = out + from;
            if (r.opaque) {
                std::memcpy(d, s, static_cast<std::size_t>(to - from) * 4);
            } else {
                for (int k = 0; k < to - from; ++k)
                    d[k] = Blend(s[k], d[k]);
            }
        }
    }
}

void DrawStretched(const Image& source, std::uint32_t* dst, int pitch, const PixelBox& to,
                   const PixelBox& clip) {
    const int w = to.x1 - to.x0, h = to.y1 - to.y0;
    if (source.empty() || w <= 0 || h <= 0) return;
    const int x0 = std::max(to.x0, clip.x0), x1 = std::min(to.x1, clip.x1);
    const int y0 = std::max(to.y0, clip.y0), y1 = std::min(to.y1, clip.y1);
    if (x0 >= x1 || y0 >= y1) return;
    // Source column of each destination column: the pixel under its centre.
    thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns[x - x0] =
            std::min(source.width - 1, static_cast<int>((2LL * (x - to.x0) + 1) * source.width / (2LL * w)));
    for (int y = y0; y < y1; ++y) {
        const int sy = std::min(source.height - 1,
                                static_cast<int>((2LL * (y - to.y0) + 1) * source.height / (2LL * h)));
        const std::uint32_t* src = &source.pixels[static_cast<std::size_t>(sy) * source.width];
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t s = src[columns[x - x0]];
            const std::uint32_t a = s >> 24;
            if (a == 255)
                out[x] = s;
            else if (a != 0)
                out[x] = Blend(s, out[x]);
        }
    }
}

}  // namespace engine
