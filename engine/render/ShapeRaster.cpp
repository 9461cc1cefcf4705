#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float RoundBox(const Vec2& p, const Vec2& half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float PolygonDistance(const std::vector<Vec2>& v, const Vec2& p) {
    const std::size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * Clamp01(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f));
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777216.f;
}

float ValueNoise(float x, float y) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Rect ShapeStyle::Bounds() const {
    if (kind == ShapeKind::Polygon) {
        if (points.empty()) return {};
        Vec2 lo = points[0], hi = points[0];
        for (const auto& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

float ShapeStyle::Distance(const Vec2& p) const {
    const Vec2 half = glm::abs(size) * 0.5f;
    switch (kind) {
        case ShapeKind::Rectangle:
            return RoundBox(p, half, 0);
        case ShapeKind::RoundedRectangle:
            return RoundBox(p, half, std::clamp(cornerRadius, 0.f, std::min(half.x, half.y)));
        case ShapeKind::Capsule:
            return RoundBox(p, half, std::min(half.x, half.y));
        case ShapeKind::Circle: {
            // Ellipses: distance in the unit circle's space scaled by the smaller radius; exact for
            // circles, close enough at the edge for mild ellipses.
            const float rmin = std::max(std::min(half.x, half.y), 1e-6f);
            const Vec2 q(p.x / std::max(half.x, 1e-6f), p.y / std::max(half.y, 1e-6f));
            return (glm::length(q) - 1.f) * rmin;
        }
        case ShapeKind::Polygon:
            return PolygonDistance(points, p);
    }
    return 1e9f;
}

Image BakeShape(const ShapeStyle& s, Vec2 ppu, Rect& area) {
    const Rect b = s.Bounds();
    const float pixelX = 1.f / ppu.x, pixelY = 1.f / ppu.y;
    const float pixel = std::min(pixelX, pixelY);
    const float edge = std::max(pixel, s.softness);
    const float marginX = edge + 2 * pixelX, marginY = edge + 2 * pixelY;
    area = {b.x - marginX, b.y - marginY, b.width + 2 * marginX, b.height + 2 * marginY};
    const int w = std::max(1, static_cast<int>(std::ceil(area.width * ppu.x)));
    const int h = std::max(1, static_cast<int>(std::ceil(area.height * ppu.y)));
    area.width = w * pixelX;
    area.height = h * pixelY;
    Image img(w, h);

    float angle = glm::radians(s.gradientAngle);
    const Vec2 gdir(std::cos(angle), std::sin(angle));
    // Gradient runs across the projection of the bounds on its direction.
    const float e0 =
        std::min(b.x * gdir.x, (b.x + b.width) * gdir.x) + std::min(b.y * gdir.y, (b.y + b.height) * gdir.y);
    const float e1 =
        std::max(b.x * gdir.x, (b.x + b.width) * gdir.x) + std::max(b.y * gdir.y, (b.y + b.height) * gdir.y);
    const float gspan = std::max(e1 - e0, 1e-6f);

    for (int y = 0; y < h; ++y) {
        // Row 0 is the top of the picture: the largest local y.
        const float ly = area.y + area.height - (y + 0.5f) * pixelY;
        for (int x = 0; x < w; ++x) {
            const Vec2 p(area.x + (x + 0.5f) * pixelX, ly);
            const float d = s.Distance(p);
            const float outer = Clamp01(0.5f - d / edge);
            if (outer <= 0) continue;
            float inner = s.outlineWidth > 0 ? Clamp01(0.5f - (d + s.outlineWidth) / edge) : outer;
            if (!s.filled) inner = 0;
            Color fill = s.fillColor;
            if (s.gradient)
                fill = Lerp(s.fillColor, s.gradientColor, Clamp01((glm::dot(p, gdir) - e0) / gspan));
            // Premultiplied mix of the fill (inside the outline) and the outline ring.
            const float ringCov = s.outlineWidth > 0 ? std::max(outer - inner, 0.f) : 0.f;
            const float fa = fill.a * inner, oa = s.outlineColor.a * ringCov;
            const float a = fa + oa;
            if (a <= 0) continue;
            const Color c((fill.r * fa + s.outlineColor.r * oa) / a,
                          (fill.g * fa + s.outlineColor.g * oa) / a,
                          (fill.b * fa + s.outlineColor.b * oa) / a, std::min(a, 1.f));
            img.At(x, y) = PackColor(c);
        }
    }
    return img;
}

namespace {
// The time estimate of SplitForBlit in blended pixels, measured on SDL's software renderer: a copy
// costs about as much as 150 blended pixels (clipping, blitter set-up), and an unblended pixel
// about a third of a blended one.
constexpr float kCopyCost = 150.f;
constexpr float kOpaqueCost = 0.3f;

struct RowSpan {
    int first = 0, end = 0;              // pixels that are not fully transparent: [first, end)
    int opaqueFirst = 0, opaqueEnd = 0;  // the longest run of fully opaque pixels
};

// A band of rows: the columns [left, right) hold all its visible pixels, [coreLeft, coreRight)
// is opaque in every row (empty when coreRight <= coreLeft).
struct Band {
    int left, right, coreLeft, coreRight;
    bool HasCore() const { return coreRight > coreLeft; }
    float Cost(int rows) const {
        if (right <= left) return 0;
        const float area = static_cast<float>(right - left) * rows;
        if (!HasCore()) return kCopyCost + area;
        const float core = static_cast<float>(coreRight - coreLeft) * rows;
        const int copies = 1 + (coreLeft > left) + (right > coreRight);
        return copies * kCopyCost + (area - core) + core * kOpaqueCost;
    }
};

struct BandBuilder {
    Band band{1 << 30, -1, -1, 1 << 30};
    void Add(const RowSpan& r) {
        if (r.first < r.end) {
            band.left = std::min(band.left, r.first);
            band.right = std::max(band.right, r.end);
        }
        band.coreLeft = std::max(band.coreLeft, r.opaqueFirst);
        band.coreRight = std::min(band.coreRight, r.opaqueEnd);
    }
};
}  // namespace

std::vector<BlitPiece> SplitForBlit(const Image& img) {
    std::vector<BlitPiece> out;
    if (img.empty()) return out;
    const int w = img.width, h = img.height;
    std::vector<RowSpan> rows(h);
    int top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        RowSpan& r = rows[y];
        const std::uint32_t* px = &img.pixels[static_cast<std::size_t>(y) * w];
        int runStart = -1;
        r.first = w;
        for (int x = 0; x <= w; ++x) {
            const std::uint32_t a = x < w ? px[x] >> 24 : 0;
            if (a != 0) {
                r.first = std::min(r.first, x);
                r.end = x + 1;
            }
            if (a == 255) {
                if (runStart < 0) runStart = x;
            } else if (runStart >= 0) {
                if (x - runStart > r.opaqueEnd - r.opaqueFirst) {
                    r.opaqueFirst = runStart;
                    r.opaqueEnd = x;
                }
                runStart = -1;
            }
        }
        if (r.first < r.end) {
            top = std::min(top, y);
            bottom = y + 1;
        } else {
            r.first = r.end = 0;
        }
    }
    if (top >= bottom) return out;

    // Cheapest cut of rows [top, top + i) into bands; each band ends where the next begins.
    const int n = bottom - top;
    std::vector<float> best(n + 1, std::numeric_limits<float>::infinity());
    std::vector<int> from(n + 1, 0);
    best[0] = 0;
    for (int b = 1; b <= n; ++b) {
        BandBuilder band;
        for (int a = b - 1; a >= 0; --a) {
            band.Add(rows[top + a]);
            const float cost = best[a] + band.band.Cost(b - a);
            if (cost < best[b]) {
                best[b] = cost;
                from[b] = a;
            }
        }
    }
    for (int b = n; b > 0; b = from[b]) {
        const int a = from[b];
        BandBuilder builder;
        for (int y = a; y < b; ++y)
            builder.Add(rows[top + y]);
        const Band& band = builder.band;
        if (band.right <= band.left) continue;
        const int y0 = top + a, rowsInBand = b - a;
        if (!band.HasCore()) {
            out.push_back({band.left, y0, band.right - band.left, rowsInBand, false});
            continue;
        }
        if (band.coreLeft > band.left)
            out.push_back({band.left, y0, band.coreLeft - band.left, rowsInBand, false});
        out.push_back({band.coreLeft, y0, band.coreRight - band.coreLeft, rowsInBand, true});
        if (band.right > band.coreRight)
            out.push_back({band.coreRight, y0, band.right - band.coreRight, rowsInBand, false});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

float DissolveNoise(float u, float v) {
    // Three octaves of value noise: blotchy at the scale of the shape, ragged at the edge.
    const float n = ValueNoise(u * 4, v * 4) * 0.55f + ValueNoise(u * 9 + 17, v * 9 + 5) * 0.3f +
                    ValueNoise(u * 21 + 3, v * 21 + 11) * 0.15f;
    return Clamp01((n - 0.2f) / 0.6f);
}

void ApplyDissolve(Image& img, float amount, const Image* noise, bool edge, const Color& edgeColor) {
    if (amount <= 0 || img.empty()) return;
    if (amount >= 1) {
        std::fill(img.pixels.begin(), img.pixels.end(), 0u);
        return;
    }
    constexpr float kBand = 0.08f;
    const bool useTex = noise && !noise->empty();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t& px = img.At(x, y);
            if ((px >> 24) == 0) continue;
            const float u = (x + 0.5f) / img.width, v = (y + 0.5f) / img.height;
            float n;
            if (useTex) {
                // Bilinear, so a small noise picture stretched over a big shape stays smooth.
                const float fx = u * noise->width - 0.5f, fy = v * noise->height - 0.5f;
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                const float tx = fx - ix, ty = fy - iy;
                auto red = [&](int sx, int sy) {
                    sx = std::clamp(sx, 0, noise->width - 1);
                    sy = std::clamp(sy, 0, noise->height - 1);
                    return ((noise->At(sx, sy) >> 16) & 255) / 255.f;
                };
                const float top = red(ix, iy) + (red(ix + 1, iy) - red(ix, iy)) * tx;
                const float bottom = red(ix, iy + 1) + (red(ix + 1, iy + 1) - red(ix, iy + 1)) * tx;
                n = top + (bottom - top) * ty;
            } else {
                n = DissolveNoise(u, v);
            }
            // Noise exactly 1 would survive amount < 1 only; keep the ends exact as documented.
            if (n < amount) {
                px = 0;
            } else if (edge && n < amount + kBand) {
                Color c = UnpackColor(px);
                const float t = 1.f - (n - amount) / kBand;
                c = Color(c.r + (edgeColor.r - c.r) * t, c.g + (edgeColor.g - c.g) * t,
                          c.b + (edgeColor.b - c.b) * t, c.a);
                px = PackColor(c);
            }
        }
}

}  // namespace engine
