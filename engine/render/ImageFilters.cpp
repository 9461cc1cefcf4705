/*
 * Works on 32-bit pixels in memory for camera effects: it converts between straight and
 * premultiplied alpha, blurs a picture, and turns blurred coverage into a sharp-edged surface. The
 * blur and the cut-out expect premultiplied input. Both handle two channels at a time in the
 * 16-bit lanes of one integer, which works because the weights of a sample sum to exactly 256.
 * Each builds its sample positions per axis first, then runs the pixel loops on integers. Boxes
 * and coverage bounds let empty areas be skipped, and working buffers that outlive a call may hold
 * old pixels that later steps must not read.
 */
#include "engine/render/ImageFilters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr std::uint32_t kLanes = 0x00FF00FFu;  // two 8-bit channels of a pixel, 16 bits apart
constexpr std::uint32_t kHalf = 0x00800080u;   // rounding for both lanes after a shift by 8

// Up to four source texels with integer weights summing to 256.
struct Taps {
    std::array<int, 4> index{};
    std::array<std::uint32_t, 4> weight{};
    int count = 0;
    // Merges repeated texels, which occur when both samples share a texel or when clamping folds
    // positions onto the edge. TwoTaps calls this four times per position, so the four slots
    // suffice.
    void Add(int i, float w) {
        if (w <= 0) return;
        for (int k = 0; k < count; ++k)
            if (index[k] == i) {
                fweight[k] += w;
                return;
            }
        index[count] = i;
        fweight[count] = w;
        ++count;
    }
    // Rounds the weights to 1/256 so that they sum to exactly 256 (the largest takes the rest).
    void Quantise() {
        std::uint32_t sum = 0;
        int largest = 0;
        for (int k = 0; k < count; ++k) {
            weight[k] = static_cast<std::uint32_t>(std::lround(fweight[k] * 256.f));
            sum += weight[k];
            if (fweight[k] > fweight[largest]) largest = k;
        }
        // Halves can round up together: 64.5, 63.5, 64.5 and 63.5 become 65, 64, 65 and 64, a sum
        // of 258, so the first tap drops to 63. An excess would matter, since 255 * 258 no longer
        // fits a 16-bit lane and would carry into the neighbouring channel.
        weight[largest] = weight[largest] + 256u - sum;
    }
    // The weights as collected by Add, which Quantise turns into `weight`; the filters read just
    // the integer ones.
    std::array<float, 4> fweight{};
};

// The two bilinear samples at centre -/+ offset along one axis, each weighted one half. Texel i
// covers [i, i + 1); positions are clamped to the edge texels, as a clamped texture samples.
std::vector<Taps> TwoTaps(int sourceSize, int destinationSize, float offset) {
    std::vector<Taps> taps(static_cast<std::size_t>(destinationSize));
    const float scale = static_cast<float>(sourceSize) / destinationSize;
    for (int d = 0; d < destinationSize; ++d) {
        Taps& t = taps[d];
        // For 8 texels onto 2 with offset 1, scale is 4 and the first centre is 2. The samples at
        // 1 and 3 fall between texels 0 and 1 and between 2 and 3, so texels 0 to 3 get weight 64
        // each.
        const float centre = (d + 0.5f) * scale;
        for (const float p : {centre - offset, centre + offset}) {
            // Texel centres lie at i + 0.5, so this shift makes the whole part the left texel and
            // the fraction the weight of the right one.
            const float u = p - 0.5f;
            const float base = std::floor(u);
            const float f = u - base;
            const int i0 = std::clamp(static_cast<int>(base), 0, sourceSize - 1);
            const int i1 = std::clamp(static_cast<int>(base) + 1, 0, sourceSize - 1);
            t.Add(i0, 0.5f * (1 - f));
            t.Add(i1, 0.5f * f);
        }
        t.Quantise();
    }
    return taps;
}

// Expects lane sums scaled by 256 and at most 255 * 256 = 65280, so that adding 128 stays within
// 16 bits. The mask drops the low bits of the upper lane that the shift moves into the lower one.
inline std::uint32_t Pack(std::uint32_t rb, std::uint32_t ag) {
    return (((rb + kHalf) >> 8) & kLanes) | ((((ag + kHalf) >> 8) & kLanes) << 8);
}

// Edges that coincide or are reversed give a hard step at e1 instead of a division by zero, so a
// style with zero edge or rim width still works.
float SmoothStep(float e0, float e1, float x) {
    if (e1 <= e0) return x >= e1 ? 1.f : 0.f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

std::uint32_t Byte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Bilinear sample positions of one axis when scaling up: source index pair and weight of the second.
struct Axis {
    std::vector<int> i0, i1;
    std::vector<std::uint32_t> f;  // 0..256
    std::vector<int> spanEnd;      // first position after d interpolated from the same i0
};
Axis UpscaleAxis(int sourceSize, int destinationSize) {
    Axis a;
    a.i0.resize(destinationSize);
    a.i1.resize(destinationSize);
    a.f.resize(destinationSize);
    const float scale = static_cast<float>(sourceSize) / destinationSize;
    for (int d = 0; d < destinationSize; ++d) {
        const float u = (d + 0.5f) * scale - 0.5f;
        const float base = std::floor(u);
        int i0 = static_cast<int>(base);
        float f = u - base;
        // Positions before the first texel centre or past the last take the edge texel alone.
        // Scaling 2 texels to 4 gives i0 = 0, 0, 0, 1 and f = 0, 64, 192, 0.
        if (i0 < 0) {
            i0 = 0;
            f = 0;
        }
        if (i0 >= sourceSize - 1) {
            i0 = sourceSize - 1;
            f = 0;
        }
        a.i0[d] = i0;
        a.i1[d] = std::min(i0 + 1, sourceSize - 1);
        a.f[d] = static_cast<std::uint32_t>(std::lround(f * 256.f));
    }
    a.spanEnd.resize(destinationSize);
    // Runs from right to left because each entry copies the end already found by its right
    // neighbour. For i0 = 0, 0, 0, 1 the result is 3, 3, 3, 4.
    for (int d = destinationSize - 1; d >= 0; --d)
        a.spanEnd[d] = d + 1 < destinationSize && a.i0[d + 1] == a.i0[d] ? a.spanEnd[d + 1] : d + 1;
    return a;
}

// The quarter-size down-sample with taps one texel off the centre: the four bilinear samples
// land on texel corners and together weigh the 4 x 4 block evenly, so it is a box average, summed
// directly (16 channel values of at most 255 fit the 16-bit lanes).
PixelBox BoxQuarter(const PixelView& src, Image& dst, const PixelBox& box) {
    const int dw = dst.width;
    // Rounds the live box outwards to whole 4 x 4 blocks: columns 5 to 8 (x0 = 5, x1 = 9) give
    // destination columns 1 and 2. The box must already be clamped to the source, as FourTapFilter
    // does, or the fills below would leave the row.
    const int by0 = box.y0 / 4, by1 = (box.y1 + 3) / 4, bx0 = box.x0 / 4, bx1 = (box.x1 + 3) / 4;
    for (int y = 0; y < dst.height; ++y) {
        std::uint32_t* out = dst.pixels.data() + static_cast<std::ptrdiff_t>(y) * dw;
        if (y < by0 || y >= by1) {
            std::fill(out, out + dw, 0u);
            continue;
        }
        std::fill(out, out + bx0, 0u);
        std::fill(out + bx1, out + dw, 0u);
        const std::uint32_t* rows[4];
        for (int k = 0; k < 4; ++k)
            rows[k] = src.pixels + static_cast<std::ptrdiff_t>(y * 4 + k) * src.pitch;
        for (int x = bx0; x < bx1; ++x) {
            std::uint32_t rb = 0, ag = 0;
            for (const std::uint32_t* r : rows)
                for (int i = 0; i < 4; ++i) {
                    const std::uint32_t p = r[x * 4 + i];
                    rb += p & kLanes;
                    ag += (p >> 8) & kLanes;
                }
            // Adding 8 to each lane before dividing by 16 rounds to nearest, so a sum of 40 gives
            // 3.
            out[x] = (((rb + 0x00080008u) >> 4) & kLanes) | ((((ag + 0x00080008u) >> 4) & kLanes) << 8);
        }
    }
    return {bx0, by0, bx1, by1};
}

}  // namespace

void Premultiply(Image& image) {
    for (std::uint32_t& p : image.pixels) {
        const std::uint32_t a = p >> 24;
        if (a == 255) continue;
        // Colour hidden under zero alpha is cleared, otherwise it would leak into the averages of
        // the blur.
        if (a == 0) {
            p = 0;
            continue;
        }
        auto ch = [&](int shift) { return ((((p >> shift) & 255u) * a + 127u) / 255u) << shift; };
        p = (a << 24) | ch(16) | ch(8) | ch(0);
    }
}

void Unpremultiply(const Image& src, Image& dst) {
    // Storage is replaced when the size differs and otherwise reused, so repeated calls at one
    // size do not allocate.
    if (dst.width != src.width || dst.height != src.height) dst = Image(src.width, src.height);
    for (std::size_t i = 0; i < src.pixels.size(); ++i) {
        const std::uint32_t p = src.pixels[i], a = p >> 24;
        if (a == 0 || a == 255) {
            dst.pixels[i] = a == 0 ? 0u : p;
            continue;
        }
        // Rounding on the way in loses precision: 200 at alpha 128 is stored as 100 and comes back
        // as 199. The limit of 255 catches channels larger than their alpha.
        auto ch = [&](int shift) {
            return std::min(255u, (((p >> shift) & 255u) * 255u + a / 2) / a) << shift;
        };
        dst.pixels[i] = (a << 24) | ch(16) | ch(8) | ch(0);
    }
}

PixelBox FourTapFilter(const PixelView& src, Image& dst, float offset, std::vector<std::uint32_t>& scratch,
                       const PixelBox* live) {
    // With no source the destination keeps its old content, even though the returned box is empty;
    // an empty live box, by contrast, clears it below.
    if (!src.pixels || src.width <= 0 || src.height <= 0 || dst.empty()) return {};
    const int dw = dst.width, dh = dst.height;
    PixelBox box{0, 0, src.width, src.height};
    if (live)
        box = {std::max(live->x0, 0), std::max(live->y0, 0), std::min(live->x1, src.width),
               std::min(live->y1, src.height)};
    if (box.x1 <= box.x0 || box.y1 <= box.y0) {
        std::fill(dst.pixels.begin(), dst.pixels.end(), 0u);
        return {};
    }
    if (offset == 1.f && src.width == dw * 4 && src.height == dh * 4) return BoxQuarter(src, dst, box);
    const std::vector<Taps> columns = TwoTaps(src.width, dw, offset);
    const std::vector<Taps> rows = TwoTaps(src.height, dh, offset);
    auto touches = [](const Taps& t, int lo, int hi) {
        for (int k = 0; k < t.count; ++k)
            if (t.index[k] >= lo && t.index[k] < hi) return true;
        return false;
    };
    // Destination columns whose taps reach the live box (the others stay transparent).
    int cx0 = dw, cx1 = 0;
    // The range starts inverted (dw, 0). If no column reaches the box it stays so, the column
    // loops do nothing, and the returned box is empty.
    for (int x = 0; x < dw; ++x)
        if (touches(columns[x], box.x0, box.x1)) {
            cx0 = std::min(cx0, x);
            cx1 = x + 1;
        }

    // The four taps form a square, so the filter separates: along x into `scratch`, then along y.
    // Only the live rows are filtered along x; the others are transparent.
    scratch.resize(static_cast<std::size_t>(dw) * src.height);
    // Rows of `scratch` outside the live box are not written and may hold pixels of an earlier
    // call, so the pass along y has to skip them.
    for (int y = box.y0; y < box.y1; ++y) {
        const std::uint32_t* in = src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch;
        std::uint32_t* out = scratch.data() + static_cast<std::ptrdiff_t>(y) * dw;
        std::fill(out, out + cx0, 0u);
        // The maximum keeps the start of this fill within the row when the range is still
        // inverted; the fill before it has then cleared the whole row.
        std::fill(out + std::max(cx0, cx1), out + dw, 0u);
        for (int x = cx0; x < cx1; ++x) {
            const Taps& t = columns[x];
            std::uint32_t rb = 0, ag = 0;
            for (int k = 0; k < t.count; ++k) {
                const std::uint32_t p = in[t.index[k]];
                rb += (p & kLanes) * t.weight[k];
                ag += ((p >> 8) & kLanes) * t.weight[k];
            }
            out[x] = Pack(rb, ag);
        }
    }
    // One sum per destination column lets the pass along y read whole rows in memory order. The
    // buffers persist per thread to avoid allocating on each call.
    thread_local std::vector<std::uint32_t> accRb, accAg;
    accRb.assign(dw, 0);
    accAg.assign(dw, 0);
    int ry0 = dh, ry1 = 0;
    for (int y = 0; y < dh; ++y) {
        const Taps& t = rows[y];
        std::uint32_t* out = dst.pixels.data() + static_cast<std::ptrdiff_t>(y) * dw;
        if (!touches(t, box.y0, box.y1)) {
            std::fill(out, out + dw, 0u);
            continue;
        }
        ry0 = std::min(ry0, y);
        ry1 = y + 1;
        std::fill(accRb.begin(), accRb.end(), 0u);
        std::fill(accAg.begin(), accAg.end(), 0u);
        for (int k = 0; k < t.count; ++k) {
            // Its weight is dropped without rescaling the others, which is the same as adding
            // zeros, so the blur fades out correctly at the border of the box.
            if (t.index[k] < box.y0 || t.index[k] >= box.y1) continue;  // a transparent row
            const std::uint32_t* in = scratch.data() + static_cast<std::ptrdiff_t>(t.index[k]) * dw;
            const std::uint32_t w = t.weight[k];
            for (int x = cx0; x < cx1; ++x) {
                accRb[x] += (in[x] & kLanes) * w;
                accAg[x] += ((in[x] >> 8) & kLanes) * w;
            }
        }
        for (int x = 0; x < dw; ++x)
            out[x] = Pack(accRb[x], accAg[x]);
    }
    return {cx0, ry0, cx1, ry1};
}

int CutOut(const Image& cov, const PixelCanvas& canvas, const CutOutStyle& style, CutOutMode mode) {
    if (cov.empty() || !canvas.pixels || canvas.width <= 0 || canvas.height <= 0) return 0;
    // Coverage byte -> surface alpha and rim strength, so the per-pixel work is table look-ups.
    std::array<std::uint32_t, 256> alpha{}, rim{}, inverse{};
    // Becomes the smallest coverage byte that yields a visible surface; 256 means none does, for
    // example with a tint alpha of 0. With the default style it is 121, and full opacity is
    // reached at 135.
    int lowest = 256;
    for (int a = 0; a < 256; ++a) {
        const float c = a / 255.f;
        alpha[a] =
            Byte(SmoothStep(style.threshold - style.edge * 0.5f, style.threshold + style.edge * 0.5f, c) *
                 style.tint.a);
        rim[a] =
            Byte(style.rimColor.a * (1 - SmoothStep(style.threshold, style.threshold + style.rimWidth, c)));
        // A 16.16 fixed-point 255 / a that replaces a division per channel: for a = 128 it is
        // 130560, and 100 * 130560 >> 16 gives 199. Even 255 * inverse[1] fits 32 bits.
        inverse[a] = a == 0 ? 0 : (255u << 16) / static_cast<std::uint32_t>(a);
        if (alpha[a] > 0 && lowest == 256) lowest = a;
    }
    if (lowest == 256) return 0;
    const std::uint32_t tr = Byte(style.tint.r), tg = Byte(style.tint.g), tb = Byte(style.tint.b);
    const bool tinted = tr != 255 || tg != 255 || tb != 255;
    const std::uint32_t rr = Byte(style.rimColor.r), rg = Byte(style.rimColor.g),
                        rbl = Byte(style.rimColor.b);

    const Axis ax = UpscaleAxis(cov.width, canvas.width);
    const Axis ay = UpscaleAxis(cov.height, canvas.height);
    // Most of the picture is empty: the largest coverage of each 2 x 2 cell of texels bounds every
    // pixel interpolated from it, so cells (and whole cell rows) below the threshold are skipped.
    // The blurred colour of a premultiplied pixel without its coverage, tinted (0x00RRGGBB).
    auto surfaceColour = [&](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        std::uint32_t r = std::min(255u, (((p >> 16) & 255u) * inverse[a]) >> 16);
        std::uint32_t g = std::min(255u, (((p >> 8) & 255u) * inverse[a]) >> 16);
        std::uint32_t b = std::min(255u, ((p & 255u) * inverse[a]) >> 16);
        if (tinted) {
            r = r * tr / 255u;
            g = g * tg / 255u;
            b = b * tb / 255u;
        }
        return (r << 16) | (g << 8) | b;
    };
    // Coverage from which on the surface is opaque and free of rim (both tables are monotonic).
    int solid = 256;
    // A translucent tint never reaches 255 in the table, so `solid` stays 256 and the shortcut for
    // solid cells is not taken.
    for (int a = 255; a >= lowest && alpha[a] == 255 && rim[a] == 0; --a)
        solid = a;
    // Inside the body (a cell whose least corner is solid) only the colour varies: it is taken
    // from the texels' own colours, un-premultiplied and tinted once per texel.
    thread_local Image colours;
    if (colours.width != cov.width || colours.height != cov.height) colours = Image(cov.width, cov.height);
    // Texels below `solid` are not refreshed and may hold colours from an earlier call. They must
    // be read only through cells whose `cellMin` is at least `solid`.
    for (std::size_t k = 0; k < cov.pixels.size(); ++k)
        if (static_cast<int>(cov.pixels[k] >> 24) >= solid) colours.pixels[k] = surfaceColour(cov.pixels[k]);
    thread_local std::vector<std::uint8_t> cellMax, cellMin, rowMax;
    cellMax.assign(static_cast<std::size_t>(cov.width) * cov.height, 0);
    cellMin.assign(static_cast<std::size_t>(cov.width) * cov.height, 0);
    rowMax.assign(cov.height, 0);
    for (int j = 0; j < cov.height; ++j) {
        // Neighbours are clamped as in UpscaleAxis, so a cell covers exactly the texels that its
        // pixels are interpolated from.
        const int j1 = std::min(j + 1, cov.height - 1);
        const std::uint32_t* r0 = &cov.pixels[static_cast<std::size_t>(j) * cov.width];
        const std::uint32_t* r1 = &cov.pixels[static_cast<std::size_t>(j1) * cov.width];
        std::uint8_t rowBest = 0;
        for (int i = 0; i < cov.width; ++i) {
            const int i1 = std::min(i + 1, cov.width - 1);
            const std::uint32_t m = std::max({r0[i] >> 24, r0[i1] >> 24, r1[i] >> 24, r1[i1] >> 24});
            cellMax[static_cast<std::size_t>(j) * cov.width + i] = static_cast<std::uint8_t>(m);
            cellMin[static_cast<std::size_t>(j) * cov.width + i] =
                static_cast<std::uint8_t>(std::min({r0[i] >> 24, r0[i1] >> 24, r1[i] >> 24, r1[i1] >> 24}));
            rowBest = std::max(rowBest, static_cast<std::uint8_t>(m));
        }
        rowMax[j] = rowBest;
    }

    // The clip is given in buffer coordinates, while x and y count from the picture's own corner:
    // with originX = 10, a clip starting at 30 starts the loop at 20. The clip must lie inside the
    // buffer.
    const int x0 = std::max(0, canvas.clip.x0 - canvas.originX);
    const int x1 = std::min(canvas.width, canvas.clip.x1 - canvas.originX);
    const int y0 = std::max(0, canvas.clip.y0 - canvas.originY);
    const int y1 = std::min(canvas.height, canvas.clip.y1 - canvas.originY);
    int written = 0;
    for (int y = y0; y < y1; ++y) {
        const int j = ay.i0[y];
        // An interpolated coverage is a weighted mean and cannot exceed the largest corner, so
        // nothing in this row could be visible.
        if (rowMax[j] < lowest) continue;
        const std::uint32_t fy = ay.f[y];
        const std::uint32_t* r0 = &cov.pixels[static_cast<std::size_t>(j) * cov.width];
        const std::uint32_t* r1 = &cov.pixels[static_cast<std::size_t>(ay.i1[y]) * cov.width];
        const std::uint8_t* cells = &cellMax[static_cast<std::size_t>(j) * cov.width];
        const std::uint8_t* cellsMin = &cellMin[static_cast<std::size_t>(j) * cov.width];
        const std::uint32_t* c0 = &colours.pixels[static_cast<std::size_t>(j) * cov.width];
        const std::uint32_t* c1 = &colours.pixels[static_cast<std::size_t>(ay.i1[y]) * cov.width];
        std::uint32_t* out =
            canvas.pixels + static_cast<std::ptrdiff_t>(canvas.originY + y) * canvas.pitch + canvas.originX;
        for (int x = x0; x < x1; ++x) {
            const int i = ax.i0[x];
            if (cells[i] < lowest) {
                // Every pixel interpolated from this cell is clear: jump past them.
                x = std::min(ax.spanEnd[x], x1) - 1;
                continue;
            }
            const std::uint32_t fx = ax.f[x], i1 = static_cast<std::uint32_t>(ax.i1[x]);
            // The last weight takes what truncation loses, keeping the sum at 256 as Pack needs.
            // With fx = 64 and fy = 128, w11 and w10 are 32 while w01 and w00 are 96.
            const std::uint32_t w11 = (fx * fy) >> 8, w10 = (fx * (256 - fy)) >> 8,
                                w01 = ((256 - fx) * fy) >> 8;
            const std::uint32_t w00 = 256 - w11 - w10 - w01;
            // All four corners are opaque and free of rim, so every mix of them is too. Both modes
            // then simply overwrite the pixel, with no division or table look-up.
            if (cellsMin[i] >= solid) {
                const std::uint32_t q00 = c0[i], q10 = c0[i1], q01 = c1[i], q11 = c1[i1];
                const std::uint32_t crb =
                    (q00 & kLanes) * w00 + (q10 & kLanes) * w10 + (q01 & kLanes) * w01 + (q11 & kLanes) * w11;
                const std::uint32_t cg = ((q00 >> 8) & 255u) * w00 + ((q10 >> 8) & 255u) * w10 +
                                         ((q01 >> 8) & 255u) * w01 + ((q11 >> 8) & 255u) * w11;
                out[x] = 0xFF000000u | (((crb + kHalf) >> 8) & kLanes) | ((((cg + 128u) >> 8) & 255u) << 8);
                ++written;
                continue;
            }
            // Near the edge the premultiplied texels are interpolated first and divided by the
            // resulting coverage afterwards, so that empty neighbours do not darken the colour.
            const std::uint32_t p00 = r0[i], p10 = r0[i1], p01 = r1[i], p11 = r1[i1];
            const std::uint32_t rb =
                (p00 & kLanes) * w00 + (p10 & kLanes) * w10 + (p01 & kLanes) * w01 + (p11 & kLanes) * w11;
            const std::uint32_t ag = ((p00 >> 8) & kLanes) * w00 + ((p10 >> 8) & kLanes) * w10 +
                                     ((p01 >> 8) & kLanes) * w01 + ((p11 >> 8) & kLanes) * w11;
            const std::uint32_t p = Pack(rb, ag);
            const std::uint32_t a = p >> 24;
            const std::uint32_t oa = alpha[a];
            if (oa == 0) continue;
            const std::uint32_t c = surfaceColour(p);
            std::uint32_t r = c >> 16, g = (c >> 8) & 255u, b = c & 255u;
            if (const std::uint32_t k = rim[a]; k > 0) {
                r = (r * (255 - k) + rr * k) / 255u;
                g = (g * (255 - k) + rg * k) / 255u;
                b = (b * (255 - k) + rbl * k) / 255u;
            }
            std::uint32_t& d = out[x];
            if (mode == CutOutMode::Write || oa == 255) {
                d = (oa << 24) | (r << 16) | (g << 8) | b;
            } else {
                // Over an opaque canvas with oa = 102, a red of 200 on 100 gives (200 * 102 + 100
                // * 153) / 255 = 140, and alpha stays 255.
                const std::uint32_t ia = 255 - oa;
                const std::uint32_t da = d >> 24;
                const std::uint32_t nr = (r * oa + ((d >> 16) & 255u) * ia) / 255u;
                const std::uint32_t ng = (g * oa + ((d >> 8) & 255u) * ia) / 255u;
                const std::uint32_t nb = (b * oa + (d & 255u) * ia) / 255u;
                const std::uint32_t na = oa + da * ia / 255u;
                d = (na << 24) | (nr << 16) | (ng << 8) | nb;
            }
            ++written;
        }
    }
    return written;
}

}  // namespace engine
