#include "engine/render/PixelRuns.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// SDL's blended fill of one pixel: colour and alpha as SDL's blend mode makes them (x / 255 by the
// usual multiply-and-shift).
std::uint32_t FillBlend(std::uint32_t c, std::uint32_t d) {
    const std::uint32_t a = c >> 24, ia = 255 - a;
    auto div255 = [](std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; };
    auto channel = [&](int shift) {
        return div255(((c >> shift) & 255u) * a + ((d >> shift) & 255u) * ia) << shift;
    };
    return ((a + div255((d >> 24) * ia)) << 24) | channel(16) | channel(8) | channel(0);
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
                CopyRow(s, d, to - from);
            } else {
                BlendRow(s, d, to - from);
            }
        }
    }
}

void CopyRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
    int k = 0;
#if defined(__SSE2__)
    for (; k + 8 <= n; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k + 4), b);
    }
#endif
    for (; k < n; ++k)
        dst[k] = src[k];
}

// The row blends work on four pixels at a time in 16-bit lanes, where every product of two bytes
// fits; they give exactly the scalar blends' results, which the rest of a row (and machines
// without the vector unit) use.
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i opaque = _mm_set1_epi32(255);
    for (; k + 4 <= n; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i a32 = _mm_srli_epi32(s, 24);
        const __m128i skip = _mm_cmpeq_epi32(a32, zero);
        if (_mm_movemask_epi8(skip) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        // The alpha channel blends as if its source were 255.
        const __m128i so = _mm_or_si128(s, alphaByte);
        auto half = [&](__m128i sh, __m128i dh, __m128i raw) {
            __m128i a = _mm_shufflelo_epi16(raw, _MM_SHUFFLE(3, 3, 3, 3));
            a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i rest = _mm_sub_epi16(full, a);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sh, a), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dh, rest), 8));
        };
        const __m128i lo =
            half(_mm_unpacklo_epi8(so, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi =
            half(_mm_unpackhi_epi8(so, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        const __m128i copy = _mm_cmpeq_epi32(a32, opaque);
        out = _mm_or_si128(_mm_and_si128(copy, s), _mm_andnot_si128(copy, out));
        out = _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), out);
    }
#endif
    for (; k < n; ++k) {
        const std::uint32_t a = src[k] >> 24;
        if (a == 255)
            dst[k] = src[k];
        else if (a != 0)
            dst[k] = Blend(src[k], dst[k]);
    }
}

void BlendFillRow(std::uint32_t argb, std::uint32_t* dst, int n) {
    const std::uint32_t a = argb >> 24;
    if (a == 0) return;
    if (a == 255) {
        std::fill(dst, dst + n, argb);
        return;
    }
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const auto ia = static_cast<short>(255 - a);
    const __m128i rest = _mm_set1_epi16(ia);
    // Per channel: colour * alpha added before the division, and for the alpha channel the
    // source alpha added after it.
    const auto pre = [&](int shift) { return static_cast<short>(((argb >> shift) & 255u) * a); };
    const __m128i before = _mm_setr_epi16(pre(0), pre(8), pre(16), 0, pre(0), pre(8), pre(16), 0);
    const __m128i after = _mm_setr_epi16(0, 0, 0, static_cast<short>(a), 0, 0, 0, static_cast<short>(a));
    auto half = [&](__m128i dh) {
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(dh, rest), before);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        return _mm_add_epi16(q, after);
    };
    for (; k + 4 <= n; k += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        const __m128i out =
            _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), out);
    }
#endif
    for (; k < n; ++k)
        dst[k] = FillBlend(argb, dst[k]);
}

namespace {
// The source pixels under a stretched row's columns. Rows of the picture repeat down a
// stretch, so a source row is gathered again only when the next destination row samples another.
class GatheredRows {
  public:
    GatheredRows(const Image& source, const std::vector<int>& columns)
        : source_(source), columns_(columns), row_(Storage()) {
        row_.resize(columns.size());
    }
    const std::uint32_t* Row(int sy) {
        if (sy != current_) {
            const std::uint32_t* src = &source_.pixels[static_cast<std::size_t>(sy) * source_.width];
            for (std::size_t i = 0; i < columns_.size(); ++i)
                row_[i] = src[columns_[i]];
            current_ = sy;
        }
        return row_.data();
    }

  private:
    static std::vector<std::uint32_t>& Storage() {
        thread_local std::vector<std::uint32_t> storage;
        return storage;
    }
    const Image& source_;
    const std::vector<int>& columns_;
    std::vector<std::uint32_t>& row_;
    int current_ = -1;
};
}  // namespace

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
    GatheredRows rows(source, columns);
    for (int y = y0; y < y1; ++y) {
        const int sy = std::min(source.height - 1,
                                static_cast<int>((2LL * (y - to.y0) + 1) * source.height / (2LL * h)));
        BlendRow(rows.Row(sy), dst + static_cast<std::ptrdiff_t>(y) * pitch + x0, x1 - x0);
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
    GatheredRows rows(source, columns);
    for (int y = y0; y < y1; ++y) {
        const auto sy = static_cast<int>((stepY / 2 + stepY * static_cast<std::uint32_t>(y - to.y0)) >> 16);
        const std::uint32_t* gathered = rows.Row(sy);
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * pitch + x0;
        const int n = x1 - x0;
        int k = 0;
#if defined(__SSE2__)
        // Four pixels at a time in 16-bit lanes, the same arithmetic as ModulatedBlend (a product
        // of two bytes divided by 255 fits a lane throughout).
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
        const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        const auto t = [&](int shift) { return static_cast<short>((tint >> shift) & 255u); };
        const __m128i tints = _mm_setr_epi16(t(0), t(8), t(16), t(24), t(0), t(8), t(16), t(24));
        const auto mulDiv255 = [&](__m128i u, __m128i v) {
            const __m128i p = _mm_add_epi16(_mm_mullo_epi16(u, v), one);
            return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
        };
        const auto half = [&](__m128i sh, __m128i dh) {
            const __m128i m = mulDiv255(sh, tints);  // tinted colour, and the alpha times the tint's
            __m128i a = _mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3));
            a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
            // Colour times its alpha; the alpha lane keeps the alpha itself.
            const __m128i p =
                _mm_or_si128(_mm_andnot_si128(alphaLanes, mulDiv255(m, a)), _mm_and_si128(alphaLanes, m));
            return _mm_add_epi16(p, mulDiv255(_mm_sub_epi16(full, a), dh));
        };
        for (; k + 4 <= n; k += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gathered + k));
            const __m128i skip = _mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), zero);
            if (_mm_movemask_epi8(skip) == 0xFFFF) continue;
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
            __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                         half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
            r = _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), r);
        }
#endif
        for (; k < n; ++k) {
            const std::uint32_t s = gathered[k];
            // A transparent source pixel leaves the destination as it is.
            if (s >> 24) out[k] = blend(s, out[k]);
        }
    }
    return true;
}

}  // namespace engine
