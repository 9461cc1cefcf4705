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

namespace {
// Colours of a shape's pixels from their distance to its outer edge.
class Shader {
  public:
    Shader(const ShapeStyle& s, const Rect& bounds, float edge) : s_(s), edge_(edge) {
        const float angle = glm::radians(s.gradientAngle);
        gdir_ = Vec2(std::cos(angle), std::sin(angle));
        // The gradient runs across the projection of the bounds on its direction.
        const Rect& b = bounds;
        e0_ = std::min(b.x * gdir_.x, (b.x + b.width) * gdir_.x) +
              std::min(b.y * gdir_.y, (b.y + b.height) * gdir_.y);
        const float e1 = std::max(b.x * gdir_.x, (b.x + b.width) * gdir_.x) +
                         std::max(b.y * gdir_.y, (b.y + b.height) * gdir_.y);
        gspan_ = std::max(e1 - e0_, 1e-6f);
        // Pixels deep inside take the fill colour as it is: packed once, or once per step of the
        // gradient (1/1024 of its span, far below one colour level).
        if (s.filled) {
            if (s.gradient)
                for (int i = 0; i < kSteps; ++i)
                    inside_[i] = PackColor(Fill(static_cast<float>(i) / (kSteps - 1)));
            else
                inside_[0] = PackColor(s.fillColor);
        }
    }

    // How far inside a pixel must lie to be wholly inside the outline (distances are negative there).
    float Depth() const { return (s_.outlineWidth > 0 ? s_.outlineWidth : 0.f) + edge_ * 0.5f; }
    // How far outside a pixel may lie and still be touched.
    float Reach() const { return edge_ * 0.5f; }

    std::uint32_t Inside(const Vec2& p) const {
        if (!s_.filled) return 0;
        if (!s_.gradient) return inside_[0];
        return inside_[static_cast<int>(GradientAt(p) * (kSteps - 1) + 0.5f)];
    }
    // Inside(p) for n pixels along a row from `first`, pixelX apart (the gradient moves by the same
    // step from pixel to pixel).
    void InsideRow(std::uint32_t* out, int n, const Vec2& first, float pixelX) const {
        if (!s_.filled || !s_.gradient) {
            std::fill(out, out + n, s_.filled ? inside_[0] : 0u);
            return;
        }
        const float scale = (kSteps - 1) / gspan_;
        float t = (glm::dot(first, gdir_) - e0_) * scale + 0.5f;
        const float step = gdir_.x * pixelX * scale;
        for (int i = 0; i < n; ++i, t += step)
            out[i] = inside_[std::clamp(static_cast<int>(t), 0, kSteps - 1)];
    }

    std::uint32_t At(const Vec2& p, float d) const {
        const float outer = Clamp01(0.5f - d / edge_);
        if (outer <= 0) return 0;
        float inner = s_.outlineWidth > 0 ? Clamp01(0.5f - (d + s_.outlineWidth) / edge_) : outer;
        if (!s_.filled) inner = 0;
        const Color fill = s_.gradient ? Fill(GradientAt(p)) : s_.fillColor;
        // Premultiplied mix of the fill (inside the outline) and the outline ring.
        const float ringCov = s_.outlineWidth > 0 ? std::max(outer - inner, 0.f) : 0.f;
        const Color& oc = s_.outlineColor;
        const float fa = fill.a * inner, oa = oc.a * ringCov;
        const float a = fa + oa;
        if (a <= 0) return 0;
        return PackColor(Color((fill.r * fa + oc.r * oa) / a, (fill.g * fa + oc.g * oa) / a,
                               (fill.b * fa + oc.b * oa) / a, std::min(a, 1.f)));
    }

  private:
    static constexpr int kSteps = 1024;
    float GradientAt(const Vec2& p) const { return Clamp01((glm::dot(p, gdir_) - e0_) / gspan_); }
    Color Fill(float t) const { return s_.gradient ? Lerp(s_.fillColor, s_.gradientColor, t) : s_.fillColor; }

    const ShapeStyle& s_;
    float edge_;
    Vec2 gdir_;
    float e0_ = 0, gspan_ = 1;
    std::uint32_t inside_[kSteps] = {};
};

// Every shape but the polygon, in tiles: distances change by at most the distance moved, so a tile
// whose centre lies deep inside or far outside is filled or skipped whole, and only tiles along
// the edge are shaded pixel by pixel.
void BakeTiles(const ShapeStyle& s, const Shader& shade, const Rect& area, float pixelX, float pixelY,
               Image& img) {
    constexpr int kTile = 8;
    const float reach = 0.5f * std::hypot(kTile * pixelX, kTile * pixelY);
    auto centre = [&](float x, float y) {
        return Vec2(area.x + x * pixelX, area.y + area.height - y * pixelY);
    };
    for (int ty = 0; ty < img.height; ty += kTile)
        for (int tx = 0; tx < img.width; tx += kTile) {
            const int x1 = std::min(tx + kTile, img.width), y1 = std::min(ty + kTile, img.height);
            const float d = s.Distance(centre(tx + kTile * 0.5f, ty + kTile * 0.5f));
            if (d - reach >= shade.Reach()) continue;
            if (d + reach <= -shade.Depth()) {
                for (int y = ty; y < y1; ++y)
                    shade.InsideRow(&img.At(tx, y), x1 - tx, centre(tx + 0.5f, y + 0.5f), pixelX);
                continue;
            }
            for (int y = ty; y < y1; ++y)
                for (int x = tx; x < x1; ++x) {
                    const Vec2 p = centre(x + 0.5f, y + 0.5f);
                    img.At(x, y) = shade.At(p, s.Distance(p));
                }
        }
}

// Polygons row by row, at a cost that grows with the points times the rows: a pixel is inside by
// the crossings of its row (even-odd), and its distance to the edge is needed only near an edge,
// so each edge updates the nearest distance of the pixels within reach of it, row by row.
void BakePolygon(const ShapeStyle& s, const Shader& shade, const Rect& area, float pixelX, float pixelY,
                 Image& img) {
    const std::vector<Vec2>& v = s.points;
    const std::size_t n = v.size();
    if (n < 3) return;
    const float reach = std::max(shade.Reach(), shade.Depth()) + std::max(pixelX, pixelY);
    const int w = img.width, h = img.height;
    auto rowY = [&](int y) { return area.y + area.height - (y + 0.5f) * pixelY; };
    auto rowOf = [&](float ly) { return (area.y + area.height - ly) / pixelY - 0.5f; };
    // Edges by the first row they come within reach of.
    std::vector<std::vector<std::uint32_t>> starts(h);
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const float top = std::max(v[i].y, v[j].y) + reach, bottom = std::min(v[i].y, v[j].y) - reach;
        const int first = std::max(0, static_cast<int>(std::floor(rowOf(top))));
        if (first < h && rowOf(bottom) >= 0) starts[first].push_back(static_cast<std::uint32_t>(i));
    }
    std::vector<std::uint32_t> live;
    std::vector<float> nearest(w), crossings;
    for (int y = 0; y < h; ++y) {
        const float ly = rowY(y);
        live.insert(live.end(), starts[y].begin(), starts[y].end());
        std::fill(nearest.begin(), nearest.end(), std::numeric_limits<float>::infinity());
        crossings.clear();
        std::size_t kept = 0;
        for (std::uint32_t i : live) {
            const Vec2 a = v[i], b = v[i == 0 ? n - 1 : i - 1];
            if (std::min(a.y, b.y) - reach > ly) continue;  // wholly above: done with it
            live[kept++] = i;
            if ((a.y <= ly) != (b.y <= ly)) crossings.push_back(a.x + (ly - a.y) * (b.x - a.x) / (b.y - a.y));
            // Columns whose pixels may lie within reach of the segment on this row.
            const Vec2 e = b - a;
            float xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
            if (std::fabs(e.y) > 1e-12f) {
                const float t0 = Clamp01((ly - reach - a.y) / e.y), t1 = Clamp01((ly + reach - a.y) / e.y);
                xlo = std::min(a.x + e.x * t0, a.x + e.x * t1);
                xhi = std::max(a.x + e.x * t0, a.x + e.x * t1);
            }
            const int c0 = std::max(0, static_cast<int>(std::floor((xlo - reach - area.x) / pixelX)));
            const int c1 = std::min(w - 1, static_cast<int>(std::ceil((xhi + reach - area.x) / pixelX)));
            const float ee = std::max(glm::dot(e, e), 1e-12f);
            for (int x = c0; x <= c1; ++x) {
                const Vec2 p(area.x + (x + 0.5f) * pixelX, ly);
                const Vec2 q = p - a;
                const Vec2 off = q - e * Clamp01(glm::dot(q, e) / ee);
                nearest[x] = std::min(nearest[x], glm::dot(off, off));
            }
        }
        live.resize(kept);
        std::sort(crossings.begin(), crossings.end());
        std::size_t next = 0;
        bool inside = false;
        for (int x = 0; x < w; ++x) {
            const Vec2 p(area.x + (x + 0.5f) * pixelX, ly);
            while (next < crossings.size() && crossings[next] <= p.x) {
                inside = !inside;
                ++next;
            }
            if (nearest[x] == std::numeric_limits<float>::infinity()) {
                if (inside) img.At(x, y) = shade.Inside(p);
                continue;
            }
            const float d = std::sqrt(nearest[x]);
            img.At(x, y) = shade.At(p, inside ? -d : d);
        }
    }
}
}  // namespace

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
    const Shader shade(s, b, edge);
    if (s.kind == ShapeKind::Polygon)
        BakePolygon(s, shade, area, pixelX, pixelY, img);
    else
        BakeTiles(s, shade, area, pixelX, pixelY, img);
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

DissolveField MakeDissolveField(int width, int height, const Image* noise) {
    DissolveField field;
    width = std::max(width, 0);
    height = std::max(height, 0);
    field.value.resize(static_cast<std::size_t>(width) * height);
    const bool useTex = noise && !noise->empty();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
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
            field.value[static_cast<std::size_t>(y) * width + x] = n;
        }
    // Grouped by level with one counting pass and one placing pass.
    constexpr int L = DissolveField::kLevels;
    auto level = [](float v) { return std::clamp(static_cast<int>(v * L), 0, L - 1); };
    field.levelStart.assign(L + 1, 0);
    for (float v : field.value)
        ++field.levelStart[level(v) + 1];
    for (int k = 0; k < L; ++k)
        field.levelStart[k + 1] += field.levelStart[k];
    field.byValue.resize(field.value.size());
    std::vector<std::uint32_t> next(field.levelStart.begin(), field.levelStart.end() - 1);
    for (std::size_t i = 0; i < field.value.size(); ++i)
        field.byValue[next[level(field.value[i])]++] = static_cast<std::uint32_t>(i);
    return field;
}

void DissolveInto(const Image& source, const DissolveField& field, float amount, bool edge,
                  const Color& edgeColor, Image& out, std::optional<float> previous) {
    const bool sized = out.width == source.width && out.height == source.height;
    if (!sized) out = Image(source.width, source.height);
    if (amount <= 0 || source.empty()) {
        out.pixels = source.pixels;
        return;
    }
    if (amount >= 1 || field.value.size() != source.pixels.size()) {
        std::fill(out.pixels.begin(), out.pixels.end(), 0u);
        return;
    }
    constexpr float kBand = 0.08f;
    const float bandTop = edge ? amount + kBand : amount;
    // The edge colour is mixed in with integer weights (0..256): a band pixel costs a few
    // multiplications, not a round trip through floats.
    const std::uint32_t edgeArgb = PackColor(edgeColor);
    const std::uint32_t er = (edgeArgb >> 16) & 255, eg = (edgeArgb >> 8) & 255, eb = edgeArgb & 255;
    const std::uint32_t* src = source.pixels.data();
    std::uint32_t* dst = out.pixels.data();
    auto cut = [&](std::size_t i) {
        const std::uint32_t px = src[i];
        const float v = field.value[i];
        // Noise exactly 1 would survive amount < 1 only; keep the ends exact as documented.
        if ((px >> 24) == 0 || v < amount) {
            dst[i] = 0;
        } else if (v >= bandTop) {
            dst[i] = px;
        } else {
            const auto t = static_cast<std::uint32_t>((1.f - (v - amount) / kBand) * 256.f + 0.5f);
            const std::uint32_t k = 256 - t;
            const std::uint32_t r = (((px >> 16) & 255) * k + er * t) >> 8;
            const std::uint32_t g = (((px >> 8) & 255) * k + eg * t) >> 8;
            const std::uint32_t b = ((px & 255) * k + eb * t) >> 8;
            dst[i] = (px & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    };
    if (sized && previous && *previous > 0 && *previous < 1) {
        // Below both amounts a pixel stays cut, above both bands it stays whole.
        const float lo = std::min(*previous, amount), hi = std::max(*previous, amount) + (edge ? kBand : 0.f);
        constexpr int L = DissolveField::kLevels;
        const int first = std::clamp(static_cast<int>(lo * L), 0, L - 1);
        const int last = std::clamp(static_cast<int>(hi * L), 0, L - 1);
        for (std::uint32_t k = field.levelStart[first]; k < field.levelStart[last + 1]; ++k)
            cut(field.byValue[k]);
        return;
    }
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        cut(i);
}

}  // namespace engine
