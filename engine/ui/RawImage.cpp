/*
 * Draws a texture, or the selected part of it, as one quad tinted by the graphic's and the
 * material's colours. Draw and SetNativeSize both ask mainTexture and ShownUv, so the size and the
 * picture agree on what is shown. The material is read at each call, so a changed property takes
 * effect at the next draw.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RawImage, "RawImage");

TextureRef RawImage::mainTexture() const {
    if (texture) return texture;
    return material ? material->GetTexture("_MainTex") : nullptr;
}

Vec4 RawImage::ShownUv() const {
    if (material && material->HasVector("_Texture_ST")) {
        const Vec4 st = material->GetVector("_Texture_ST");
        // Scale and offset become two corners: (0.25, 0.5, 0.25, 0) shows u from 0.25 to 0.5 and v
        // from 0 to 0.5.
        return {st.z, st.w, st.z + st.x, st.w + st.y};
    }
    return {uvRect.x, uvRect.y, uvRect.x + uvRect.width, uvRect.y + uvRect.height};
}

void RawImage::SetNativeSize() {
    TextureRef t = mainTexture();
    auto* rt = GetComponent<RectTransform>();
    if (!t || !rt) return;
    const Vec4 uv = ShownUv();
    // A mirrored part has a negative extent, hence the abs.
    rt->SetSize({t->width() * std::abs(uv.z - uv.x), t->height() * std::abs(uv.w - uv.y)});
}

void RawImage::Draw(UiDrawArgs& args) {
    Color col = DrawColor(args.node);
    if (material && material->HasColor("_Color")) {
        const Color mc = material->GetColor("_Color");
        col = {col.r * mc.r, col.g * mc.g, col.b * mc.b, col.a * mc.a};
    }
    if (col.a <= 0) return;
    TextureRef t = mainTexture();
    SDL_Texture* tex = t ? t->Get(args.ctx.device()) : nullptr;
    ScopedLinearFilter filter(tex);
    const Vec4 uv = ShownUv();
    // v runs upwards in uvRect and "_Texture_ST", downwards in the device's coordinates.
    args.ctx.DrawQuad(tex, args.node.toScreen, args.node.rect, {uv.x, 1 - uv.y, uv.z, 1 - uv.w}, col);
}

}  // namespace engine
