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
}  // namespace

void ShapeRenderer::Draw(RenderContext& ctx) {
    const Color tint = EffectiveColor();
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
    const Rect b = style.Bounds();
    const float margin = 2 * style.softness;
    scale.x = std::min(scale.x, (kMaxTexture - 8) / std::max(b.width + margin, 1e-4f));
    scale.y = std::min(scale.y, (kMaxTexture - 8) / std::max(b.height + margin, 1e-4f));

    if (bakes_ == 0 || scale != bakedScale_ || !(style == baked_)) {
        image_ = BakeShape(style, scale, area_);
        baked_ = style;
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
