#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer");

namespace {
Color Times(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Keys of covered pictures: a sequence of their own, apart from the rasterised pictures' keys (the
// dissolve cache tells its sources apart by key).
std::uint64_t g_coverKeys = std::uint64_t{1} << 62;

// The texture's colour at (u, v) in 0..1 (v up), bilinear, clamped at the edges.
Color SampleUp(const Image& t, float u, float v) {
    const float x = std::clamp(u, 0.f, 1.f) * t.width - 0.5f;
    const float y = (1.f - std::clamp(v, 0.f, 1.f)) * t.height - 0.5f;
    const int x0 = std::clamp(static_cast<int>(std::floor(x)), 0, t.width - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(y)), 0, t.height - 1);
    const int x1 = std::min(x0 + 1, t.width - 1), y1 = std::min(y0 + 1, t.height - 1);
    const float fx = std::clamp(x - x0, 0.f, 1.f), fy = std::clamp(y - y0, 0.f, 1.f);
    auto mix = [](const Color& a, const Color& b, float f) {
        return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                     a.a + (b.a - a.a) * f);
    };
    return mix(mix(t.ColorAt(x0, y0), t.ColorAt(x1, y0), fx), mix(t.ColorAt(x0, y1), t.ColorAt(x1, y1), fx),
               fy);
}
}  // namespace

const ShapeRenderer::Covered& ShapeRenderer::Cover(const ShapePicture::View& pic, const Texture& texture) {
    Covered& c = covered_;
    const Rect bounds = style.Bounds();
    if (c.sourceKey == pic.key && c.texture == &texture && c.textureVersion == texture.version() &&
        c.bounds == bounds)
        return c;
    c.sourceKey = pic.key;
    c.texture = &texture;
    c.textureVersion = texture.version();
    c.bounds = bounds;
    c.key = ++g_coverKeys;
    c.picture.Reset();
    const Image& src = *pic.image;
    const Image& tex = texture.image();
    c.image = Image(src.width, src.height);
    const Rect& a = pic.area;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const std::uint32_t p = src.At(x, y);
            if ((p >> 24) == 0) {
                c.image.At(x, y) = 0;
                continue;
            }
            // Image row 0 is the top of the area; the texture is laid over the shape's own bounds.
            const Vec2 local(a.x + (x + 0.5f) / src.width * a.width,
                             a.y + a.height - (y + 0.5f) / src.height * a.height);
            const Vec2 at = pic.toShape(local);
            const Color t = SampleUp(tex, bounds.width > 0 ? (at.x - bounds.x) / bounds.width : 0.5f,
                                     bounds.height > 0 ? (at.y - bounds.y) / bounds.height : 0.5f);
            const auto channel = [](std::uint32_t v, int shift, float f) {
                return static_cast<std::uint32_t>(
                           std::lround(((v >> shift) & 0xffu) * std::clamp(f, 0.f, 1.f)))
                       << shift;
            };
            c.image.At(x, y) =
                channel(p, 24, t.a) | channel(p, 16, t.r) | channel(p, 8, t.g) | channel(p, 0, t.b);
        }
    return c;
}

// A material with "_HColor" (the shared block materials the shop recolours) paints the shape
// itself instead of tinting it: the fill takes the material's "_Color" and the gradient's far end
// (the highlight) its "_HColor", while the outline keeps its own colour. The shape is rasterised
// again only when those colours change.
ShapeStyle ShapeRenderer::EffectiveStyle(Color& tint) const {
    ShapeStyle look = style;
    tint = color;
    bool painted = false;
    for (const MaterialRef& m : DrawnMaterials()) {
        if (!m) continue;
        if (!painted && m->HasColor("_HColor")) {
            painted = true;
            look.fillColor = Times(style.fillColor, m->GetColor("_Color"));
            look.gradientColor =
                Times(style.gradient ? style.gradientColor : style.fillColor, m->GetColor("_HColor"));
            look.gradient = true;
        } else if (m->HasColor("_Color")) {
            tint = Times(tint, m->GetColor("_Color"));
        }
    }
    return look;
}

void ShapeRenderer::CheckLimits(ReadContext& ctx) {
    if (style.points.size() > kMaxPolygonPoints)
        ctx.FailAt("points", "at most " + std::to_string(kMaxPolygonPoints) + " points (" +
                                 std::to_string(style.points.size()) + " given)");
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    Color tint;
    const ShapeStyle look = EffectiveStyle(tint);
    if (tint.a <= 0) return;
    if (style.kind == ShapeKind::Polygon && style.points.size() > kMaxPolygonPoints) {
        if (!reportedPoints_)
            Log::Error("render: " + gameObject().Path() + ": a polygon of " +
                       std::to_string(style.points.size()) + " points is not drawn (at most " +
                       std::to_string(kMaxPolygonPoints) + ")");
        reportedPoints_ = true;
        return;
    }
    const Affine2 toPx = ctx.view() * Affine2::FromMatrix(transform().localToWorld());
    const Vec2 exact(toPx.ScaleX(), toPx.ScaleY());
    if (exact.x <= 1e-4f || exact.y <= 1e-4f) return;
    const ShapePicture::View pic = picture_.Get(look, exact);
    const Affine2 m = toPx * pic.toShape;
    const Image* image = pic.image;
    BakedPicture* baked = pic.picture;
    std::uint64_t key = pic.key;
    if (const TextureRef cover = MainTexture(); cover && !cover->image().empty()) {
        const Covered& c = Cover(pic, *cover);
        image = &c.image;
        baked = &covered_.picture;
        key = c.key;
    }
    // Image row 0 is the top of the area: v runs downwards while local y runs upwards.
    const Vec4 uv{0, 1, 1, 0};
    if (DissolveAmount() >= 0) {
        if (SDL_Texture* tex = DissolvedTexture(ctx.device(), *image, key))
            ctx.DrawQuad(tex, m, pic.area, uv, tint, pic.exact);
        return;
    }
    if (pic.exact) {
        ctx.DrawBaked(*image, *baked, m, pic.area, uv, tint);
        return;
    }
    // Stretched while the size settles.
    ctx.DrawStretched(*image, *baked, m, pic.area, uv, tint);
}

}  // namespace engine
