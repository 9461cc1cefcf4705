/*
 * Draws a sprite as one quad showing the part of its texture that the material's scale and offset
 * select. Draw samples the device texture directly, or, while a dissolve amount is set, cuts the
 * frame out on the CPU and passes it through DissolvedTexture. That cut-out is kept between draws
 * and remade when the texture, its version or the scale and offset change.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer");

namespace {
std::uint64_t g_frameKeys = 1;
}

Rect SpriteRenderer::LocalRect() const {
    const TextureRef t = texture();
    const Vec4 st = TextureST();
    Vec2 s = size;
    // Unless both sides are positive, the frame's pixels decide: a 200 x 100 texture with scale
    // (0.5, 1) at 100 pixels per unit gives 1 x 1 units. The absolute values keep a mirrored
    // frame's size positive.
    if (s.x <= 0 || s.y <= 0) {
        const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
        s = t ? Vec2(t->width() * std::fabs(st.x), t->height() * std::fabs(st.y)) / ppu : Vec2(1, 1);
    }
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    const TextureRef t = texture();
    if (!t || t->width() == 0) return;
    const Color tint = EffectiveColor();
    if (tint.a <= 0) return;
    const Vec4 st = TextureST();
    const Affine2 toPx = ctx.view() * Affine2::FromMatrix(transform().localToWorld());
    const Rect local = LocalRect();

    // Frame in texture coordinates with v from the bottom, as sheets are laid out; SDL's v runs
    // from the top.
    float u0 = st.z, u1 = st.z + st.x;
    // Scale 0.5 and offset 0.5 in v select the upper half: vb = 0.5, vt = 0.
    float vb = 1.f - st.w, vt = 1.f - (st.w + st.y);
    SDL_Texture* tex = nullptr;
    if (DissolveAmount() >= 0) {
        // The dissolve works on a CPU copy of the frame; re-cut when the frame or texture changes.
        if (frameTexture_ != t.get() || frameVersion_ != t->version() || frameST_ != st) {
            const Image& src = t->image();
            const int x0 =
                std::clamp(static_cast<int>(std::lround(std::min(u0, u1) * src.width)), 0, src.width - 1);
            const int y0 =
                std::clamp(static_cast<int>(std::lround(std::min(vb, vt) * src.height)), 0, src.height - 1);
            const int w =
                std::clamp(static_cast<int>(std::lround(std::fabs(u1 - u0) * src.width)), 1, src.width - x0);
            const int h = std::clamp(static_cast<int>(std::lround(std::fabs(vt - vb) * src.height)), 1,
                                     src.height - y0);
            frame_ = Image(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    frame_.At(x, y) = src.At(x0 + x, y0 + y);
            frameTexture_ = t.get();
            frameVersion_ = t->version();
            frameST_ = st;
            frameKey_ = g_frameKeys++;
        }
        tex = DissolvedTexture(ctx.device(), frame_, frameKey_);
        if (!tex) return;
        // The cut-out is stored unmirrored and fills its own texture, so the coordinates restart
        // at 0..1 and a negative scale has to be applied again here.
        const bool mirrorU = u1<u0, mirrorV = vt> vb;
        u0 = mirrorU ? 1.f : 0.f;
        u1 = 1.f - u0;
        vb = mirrorV ? 0.f : 1.f;
        vt = 1.f - vb;
    } else {
        tex = t->Get(ctx.device());
        if (!tex) return;
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vb, vt);
    ctx.DrawQuad(tex, toPx, local, {u0, vb, u1, vt}, tint);
}

}  // namespace engine
