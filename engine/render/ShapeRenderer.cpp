#include "engine/render/ShapeRenderer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer");

void ShapeRenderer::CheckLimits(ReadContext& ctx) {
    if (style.points.size() > kMaxPolygonPoints)
        ctx.FailAt("points", "at most " + std::to_string(kMaxPolygonPoints) + " points (" +
                                 std::to_string(style.points.size()) + " given)");
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    const Color tint = EffectiveColor();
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
    const ShapePicture::View pic = picture_.Get(style, exact);
    const Affine2 m = toPx * pic.toShape;
    // Image row 0 is the top of the area: v runs downwards while local y runs upwards.
    const Vec4 uv{0, 1, 1, 0};
    if (DissolveAmount() >= 0) {
        if (SDL_Texture* tex = DissolvedTexture(ctx.device(), *pic.image, pic.key))
            ctx.DrawQuad(tex, m, pic.area, uv, tint, pic.exact);
        return;
    }
    if (pic.exact) {
        ctx.DrawBaked(*pic.image, *pic.picture, m, pic.area, uv, tint);
        return;
    }
    // Stretched while the size settles.
    ctx.DrawStretched(*pic.image, *pic.picture, m, pic.area, uv, tint);
}

}  // namespace engine
