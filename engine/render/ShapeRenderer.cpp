#include "engine/render/ShapeRenderer.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer");

namespace {
constexpr int kMaxTexture = 2048;
std::uint64_t g_bakeKeys = 1;
}  // namespace

void ShapeRenderer::Draw(RenderContext& ctx) {
    const Color tint = EffectiveColor();
    if (tint.a <= 0) return;
    const Affine2 toPx = ctx.view() * Affine2::FromMatrix(transform().localToWorld());
    float scale = std::max(toPx.ScaleX(), toPx.ScaleY());
    if (scale <= 1e-4f) return;
    // Quarter-octave steps: a pulsing shape re-rasterises a few times, not every frame.
    scale = std::exp2(std::round(std::log2(scale) * 4.f) / 4.f);
    const Rect b = style.Bounds();
    const float biggest = std::max(b.width, b.height) + 2 * style.softness;
    if (biggest * scale > kMaxTexture - 8) scale = (kMaxTexture - 8) / std::max(biggest, 1e-4f);

    if (bakes_ == 0 || scale != bakedScale_ || !(style == baked_)) {
        image_ = BakeShape(style, scale, area_);
        baked_ = style;
        bakedScale_ = scale;
        bakeKey_ = g_bakeKeys++;
        gpu_.Reset();
        ++bakes_;
    }
    SDL_Texture* tex = nullptr;
    if (DissolveAmount() >= 0) {
        tex = DissolvedTexture(ctx.device(), image_, bakeKey_);
        if (!tex) return;
    } else {
        tex = gpu_.Get(ctx.device());
        if (!tex) tex = gpu_.Upload(ctx.device(), image_);
    }
    // Image row 0 is the top of the area: v runs downwards while local y runs upwards.
    ctx.DrawQuad(tex, toPx, area_, {0, 1, 1, 0}, tint);
}

}  // namespace engine
