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

// x * y / 255 rounded down, exactly, for bytes x and y.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 1;
    return (t + (t >> 8)) >> 8;
}

// SDL's modulated blend of one straight-alpha pixel (its generic blitter's arithmetic): the
// source's channels times the tint's, its colour times its alpha, then source over. Pictures and
// what lies under them come in long stretches of one colour (a panel's inside over a flat
// background), so the last source and its tinted form, and the last result, are kept: the
// arithmetic runs only where a pixel differs from the one before.
class ModulatedBlend {
  public:
    explicit ModulatedBlend(std::uint32_t tint)
        : r_((tint >> 16) & 255u),
          g_((tint >> 8) & 255u),
          b_(tint & 255u),
          a_(tint >> 24),
          colour_((tint & 0x00FFFFFFu) != 0x00FFFFFFu) {}
    bool Invisible() const { return a_ == 0; }

    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) {
        if (s != source_) Take(s);
        if (rest_ == 0) return tinted_;  // opaque after tinting: what was under it is gone
        if (d != under_ || !kept_) {
            under_ = d;
            kept_ = true;
            const std::uint32_t dr = sr_ + MulDiv255(rest_, (d >> 16) & 255u);
            const std::uint32_t dg = sg_ + MulDiv255(rest_, (d >> 8) & 255u);
            const std::uint32_t db = sb_ + MulDiv255(rest_, d & 255u);
            const std::uint32_t da = sa_ + MulDiv255(rest_, d >> 24);
            result_ = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
        return result_;
    }

  private:
    void Take(std::uint32_t s) {
        source_ = s;
        kept_ = false;  // the kept result belonged to the old source
        std::uint32_t sr = (s >> 16) & 255u, sg = (s >> 8) & 255u, sb = s & 255u;
        if (colour_) {
            sr = MulDiv255(sr, r_);
            sg = MulDiv255(sg, g_);
            sb = MulDiv255(sb, b_);
        }
        sa_ = MulDiv255(s >> 24, a_);
        if (sa_ < 255) {
            sr = MulDiv255(sr, sa_);
            sg = MulDiv255(sg, sa_);
            sb = MulDiv255(sb, sa_);
        }
        sr_ = sr;
        sg_ = sg;
        sb_ = sb;
        rest_ = 255u - sa_;
        tinted_ = (sa_ << 24) | (sr << 16) | (sg << 8) | sb;
    }

    std::uint32_t r_, g_, b_, a_;
    bool colour_;  // the tint changes the colour (else only the alpha)
    std::uint32_t source_ = 0, sr_ = 0, sg_ = 0, sb_ = 0, sa_ = 0, rest_ = 255, tinted_ = 0;
    std::uint32_t under_ = 0, result_ = 0;
    bool kept_ = false;
};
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

bool DrawModulated(const Image& source, std::uint32_t tint, std::uint32_t* dst, int pitch, const PixelBox& to,
                   const PixelBox& clip) {
    const int w = to.x1 - to.x0, h = to.y1 - to.y0;
    if (source.empty() || w <= 0 || h <= 0) return true;
    const bool stretched = w != source.width || h != source.height;
    // Source positions are 16.16 fixed point, as SDL keeps them.
    if (source.width > kMaxSide || source.height > kMaxSide) return false;
    if (stretched && (to.x0 < clip.x0 || to.y0 < clip.y0 || to.x1 > clip.x1 || to.y1 > clip.y1)) return false;
    ModulatedBlend blend(tint);
    if (blend.Invisible()) return true;  // every source alpha becomes 0: the destination stays
    const int x0 = std::max(to.x0, clip.x0), x1 = std::min(to.x1, clip.x1);
    const int y0 = std::max(to.y0, clip.y0), y1 = std::min(to.y1, clip.y1);
    if (x0 >= x1 || y0 >= y1) return true;
    // SDL steps through the source in 16.16 fixed point from half a step in; 1:1 is the same with
    // a step of one pixel.
    const std::uint32_t stepX =
        (static_cast<std::uint32_t>(source.width) << 16) / static_cast<std::uint32_t>(w);
    const std::uint32_t stepY =
        (static_cast<std::uint32_t>(source.height) << 16) / static_cast<std::uint32_t>(h);
    thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns[x - x0] = static_cast<int>((stepX / 2 + stepX * static_cast<std::uint32_t>(x - to.x0)) >> 16);
    for (int y = y0; y < y1; ++y) {
        const auto sy = static_cast<int>((stepY / 2 + stepY * static_cast<std::uint32_t>(y - to.y0)) >> 16);
        const std::uint32_t* src = &source.pixels[static_cast<std::size_t>(sy) * source.width];
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t s = src[columns[x - x0]];
            // A transparent source pixel leaves the destination as it is.
            if (s >> 24) out[x] = blend(s, out[x]);
        }
    }
    return true;
}

}  // namespace engine
