#include "engine/render/ShapeRenderer.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer");

namespace {
constexpr int kMaxTexture = 2048;
// Draws with an unchanged size before a scaled shape is rasterised at its exact size again.
constexpr int kSettleDraws = 20;
std::uint64_t g_bakeKeys = 1;

Color Times(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}
}  // namespace

// A material with "_HColor" (the shared block materials the shop recolours) paints the shape
// itself instead of tinting it: the fill takes the material's "_Color" and the gradient's far end
// (the highlight) its "_HColor", while the outline keeps its own colour. The shape is rasterised
// again only when those colours change.
ShapeStyle ShapeRenderer::EffectiveStyle(Color& tint) const {
    ShapeStyle look = style;
    tint = color;
    bool painted = false;
    for (const MaterialRef& m : sharedMaterials()) {
        if (!m) continue;
        if (!painted && m->HasColor("_HColor")) {
            painted = true;
            const Color main = m->GetColor("_Color");
            look.fillColor = Times(style.fillColor, main);
            look.gradientColor =
                Times(style.gradient ? style.gradientColor : style.fillColor, m->GetColor("_HColor"));
            look.gradient = true;
        } else if (m->HasColor("_Color")) {
            tint = Times(tint, m->GetColor("_Color"));
        }
    }
    return look;
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    Color tint;
    const ShapeStyle look = EffectiveStyle(tint);
    if (tint.a <= 0) return;
    const Affine2 toPx = ctx.view() * Affine2::FromMatrix(transform().localToWorld());
    const Vec2 exact(toPx.ScaleX(), toPx.ScaleY());
    if (exact.x <= 1e-4f || exact.y <= 1e-4f) return;
    if (exact != lastScale_) {
        // The first size seen is no change: a shape that never moves is rasterised once.
        if (lastScale_ != Vec2(0)) unsettledDraws_ = kSettleDraws;
        lastScale_ = exact;
    } else if (unsettledDraws_ > 0) {
        --unsettledDraws_;
    }
    auto quarterOctave = [](float v) { return std::exp2(std::round(std::log2(v) * 4.f) / 4.f); };
    Vec2 scale =
        unsettledDraws_ > 0 && bakes_ > 0 ? Vec2(quarterOctave(exact.x), quarterOctave(exact.y)) : exact;
    const Rect b = look.Bounds();
    const float margin = 2 * look.softness;
    scale.x = std::min(scale.x, (kMaxTexture - 8) / std::max(b.width + margin, 1e-4f));
    scale.y = std::min(scale.y, (kMaxTexture - 8) / std::max(b.height + margin, 1e-4f));

    if (bakes_ == 0 || scale != bakedScale_ || !(look == baked_)) {
        image_ = BakeShape(look, scale, area_);
        baked_ = look;
        bakedScale_ = scale;
        bakeKey_ = g_bakeKeys++;
        picture_.Reset();
        ++bakes_;
    }
    // Image row 0 is the top of the area: v runs downwards while local y runs upwards.
    const Vec4 uv{0, 1, 1, 0};
    if (DissolveAmount() >= 0) {
        if (SDL_Texture* tex = DissolvedTexture(ctx.device(), image_, bakeKey_))
            ctx.DrawQuad(tex, toPx, area_, uv, tint, scale == exact);
        return;
    }
    if (scale == exact) {
        ctx.DrawBaked(image_, picture_, toPx, area_, uv, tint);
        return;
    }
    // Scaled while the size settles.
    SDL_Texture* tex = picture_.blended.Get(ctx.device());
    if (!tex) tex = picture_.blended.Upload(ctx.device(), image_);
    if (tex) ctx.DrawQuad(tex, toPx, area_, uv, tint);
}

}  // namespace engine
