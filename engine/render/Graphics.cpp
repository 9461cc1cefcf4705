/*
 * Copies, clears, reads and filters pictures for camera effects. Plain blits go through
 * BlitOffset, which draws with SDL unless CopyToScreen can copy the rows in memory. The filters
 * take their input from PremultipliedPixels and write into CPU-side memory, straight into the
 * target's pixels, or through an upload. The screen is a RenderTexture recognised by its address
 * in the render system, and it stands for SDL's null target. The device's target is left as last
 * set, so each drawing path sets its own first.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Material.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
Uint8 Byte(float v) {
    // Clamped first, so values outside 0..1 cannot wrap; 0.5 gives 127.5, which lround takes to
    // 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
SDL_BlendMode ToSdl(BlendMode m) {
    switch (m) {
        case BlendMode::Replace:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

// Sizes are raised to at least 1, so a request for 0 x 40 becomes 1 x 40.
RenderTexture* Graphics::GetTemporary(int width, int height, bool cpuSide) {
    return cpuSide ? system_.GetTemporaryCpu(std::max(1, width), std::max(1, height))
                   : system_.GetTemporary(std::max(1, width), std::max(1, height));
}
void Graphics::ReleaseTemporary(RenderTexture* texture) {
    system_.ReleaseTemporary(texture);
}

// Null stands for the screen, but for another texture it means that no target could be had;
// callers compare dst with the screen to tell the two apart.
SDL_Texture* Graphics::TargetOf(RenderTexture& t) {
    return &t == &system_.screen() ? nullptr : t.Target(device_);
}

void Graphics::BlitOffset(RenderTexture& src, RenderTexture& dst, const Vec2& offset, const Color& tint,
                          BlendMode mode) {
    if (&src == &system_.screen()) {
        Log::Error("Graphics.Blit: the screen cannot be read as a source");
        return;
    }
    if (&src == &dst) {
        Log::Error("Graphics.Blit: source and destination are the same texture");
        return;
    }
    if (dst.cpuSide()) {
        Log::Error("Graphics.Blit: a CPU-side texture is written by the in-memory filters only");
        return;
    }
    // Tried before the SDL path; false means that nothing was copied and the ordinary draw
    // follows.
    if (src.drawnInMemory() && &dst == &system_.screen() && CopyToScreen(src, offset, tint, mode)) return;
    SDL_Texture* s = src.cpuSide() ? src.Upload(device_) : src.Target(device_);
    if (!s) return;
    SDL_Texture* target = TargetOf(dst);
    if (&dst != &system_.screen() && !target) return;
    device_.SetTarget(target);
    SDL_SetTextureBlendMode(s, ToSdl(mode));
    SDL_SetTextureColorMod(s, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(s, Byte(tint.a));
    // The rectangle has dst's size, so the whole source is stretched to it and then shifted:
    // offset 3 on a width of 100 covers x 3 to 103.
    const SDL_FRect r{offset.x, offset.y, static_cast<float>(dst.width), static_cast<float>(dst.height)};
    SDL_RenderCopyF(device_.sdl(), s, nullptr, &r);
    // Blend mode and modulation stay on an SDL texture, so they go back to neutral, or the next
    // draw of it could inherit this tint.
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(s, 255, 255, 255);
    SDL_SetTextureAlphaMod(s, 255);
}

bool Graphics::CopyToScreen(RenderTexture& src, const Vec2& offset, const Color& tint, BlendMode mode) {
    // Only the plain copy of a whole picture of the screen's size: SDL's unblended 1:1 copy is the
    // same pixels, alpha included.
    const RenderTexture& screen = system_.screen();
    const Image& picture = src.memoryPixels();
    if (mode != BlendMode::Replace || offset != Vec2(0) || Byte(tint.r) != 255 || Byte(tint.g) != 255 ||
        Byte(tint.b) != 255 || Byte(tint.a) != 255 || picture.width != screen.width ||
        picture.height != screen.height)
        return false;
    device_.SetTarget(nullptr);
    RenderDevice::DirectPixels px;
    // Whole rows are written below with no clipping of their own, so a shifted origin or a clip
    // smaller than the screen leaves the copy to SDL.
    if (!device_.Direct(px) || px.originX != 0 || px.originY != 0 || px.clipX0 != 0 || px.clipY0 != 0 ||
        px.clipX1 != screen.width || px.clipY1 != screen.height)
        return false;
    for (int y = 0; y < picture.height; ++y)
        CopyRow(&picture.pixels[static_cast<std::size_t>(y) * picture.width],
                px.pixels + static_cast<std::ptrdiff_t>(y) * px.pitch, picture.width);
    return true;
}

void Graphics::Blit(RenderTexture& src, RenderTexture& dst, const Color& tint, BlendMode mode) {
    BlitOffset(src, dst, {0, 0}, tint, mode);
}

void Graphics::Blit(RenderTexture& src, RenderTexture& dst, const Material& material) {
    BlitOffset(src, dst, {0, 0}, material.GetColor("_Color"), BlendMode::Alpha);
}

void Graphics::Clear(RenderTexture& dst, const Color& c) {
    SDL_Texture* target = TargetOf(dst);
    if (&dst != &system_.screen() && !target) return;
    device_.SetTarget(target);
    SDL_SetRenderDrawColor(device_.sdl(), Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(device_.sdl());
}

bool Graphics::ReadPixels(RenderTexture& texture, Image& out) {
    if (&texture == &system_.screen()) {
        device_.SetTarget(nullptr);
        return device_.ReadPixels(out);
    }
    return texture.ReadPixels(device_, out);
}

bool Graphics::WritePixels(RenderTexture& texture, const Image& image) {
    if (&texture != &system_.screen()) return texture.WritePixels(device_, image);
    // The screen gets its pixels by a draw: the image goes into a temporary of its own size and is
    // blitted, stretched if the sizes differ. The temporary is released whether or not the write
    // succeeded.
    RenderTexture* tmp = GetTemporary(image.width, image.height);
    const bool ok = tmp->WritePixels(device_, image);
    if (ok) Blit(*tmp, texture);
    ReleaseTemporary(tmp);
    return ok;
}

// The result points into t itself when that is CPU-side and into spare otherwise, so spare must
// outlive its use. Null means that the read failed or gave no pixels.
const Image* Graphics::PremultipliedPixels(RenderTexture& t, Image& spare) {
    if (t.cpuSide()) return &t.cpuPixels();
    if (!ReadPixels(t, spare) || spare.empty()) return nullptr;
    Premultiply(spare);
    return &spare;
}

void Graphics::FourTapBlit(RenderTexture& src, RenderTexture& dst, float spread) {
    Image readBack;
    const Image* in = PremultipliedPixels(src, readBack);
    if (!in) return;
    thread_local std::vector<std::uint32_t> scratch;
    // A CPU-side source brings its own live box; one that was read back counts as live throughout.
    const PixelBox live = src.cpuSide() ? src.liveBox() : PixelBox{0, 0, in->width, in->height};
    if (dst.cpuSide()) {
        dst.SetLiveBox(FourTapFilter(PixelView::Of(*in), dst.cpuPixels(), spread, scratch, &live));
        return;
    }
    Image out(std::max(1, dst.width), std::max(1, dst.height));
    FourTapFilter(PixelView::Of(*in), out, spread, scratch, &live);
    // The filter's output is still premultiplied, so it is converted before WritePixels.
    Image straight;
    Unpremultiply(out, straight);
    WritePixels(dst, straight);
}

void Graphics::CutOutBlit(RenderTexture& src, RenderTexture& dst, const Material& material) {
    Image readBack;
    const Image* coverage = PremultipliedPixels(src, readBack);
    if (!coverage) return;
    CutOutStyle style;
    // Each default of CutOutStyle is passed along as the fallback for its material property.
    style.threshold = material.GetFloat("_Cutoff", style.threshold);
    style.edge = material.GetFloat("_EdgeWidth", style.edge);
    style.tint = material.GetColor("_Color", style.tint);
    style.rimColor = material.GetColor("_RimColor", style.rimColor);
    style.rimWidth = material.GetFloat("_RimWidth", style.rimWidth);
    if (dst.cpuSide()) {
        CutOut(*coverage, PixelCanvas::Of(dst.cpuPixels()), style, CutOutMode::Blend);
        return;
    }
    SDL_Texture* target = TargetOf(dst);
    if (&dst != &system_.screen() && !target) return;
    device_.SetTarget(target);
    RenderDevice::DirectPixels px;
    if (device_.Direct(px)) {
        const PixelCanvas canvas{px.pixels,
                                 px.pitch,
                                 px.originX,
                                 px.originY,
                                 dst.width,
                                 dst.height,
                                 {px.clipX0, px.clipY0, px.clipX1, px.clipY1}};
        CutOut(*coverage, canvas, style, CutOutMode::Blend);
        return;
    }
    // A target that cannot be written in memory: the surface is made in a picture of dst's size,
    // uploaded, and blended on by the renderer (an upload, never a read-back).
    Image& staging = system_.effectStaging();
    // The staging picture is kept between calls, so at an unchanged size it is zeroed, or the last
    // surface could show through where this one writes nothing.
    if (staging.width != dst.width || staging.height != dst.height)
        staging = Image(dst.width, dst.height);
    else
        std::fill(staging.pixels.begin(), staging.pixels.end(), 0u);
    // Zero means that there is nothing to show, so the upload and the blend are skipped.
    if (CutOut(*coverage, PixelCanvas::Of(staging), style, CutOutMode::Write) == 0) return;
    SDL_Texture* surface = system_.effectUpload().Upload(device_, staging);
    if (!surface) return;
    SDL_SetTextureBlendMode(surface, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(device_.sdl(), surface, nullptr, nullptr);
}

// Names must match exactly, case included: "Blur/FourTap" is found, "blur/fourtap" is not.
bool Graphics::IsShaderSupported(std::string_view shader) {
    static constexpr std::string_view kPrograms[] = {"Default", "Sprite", "Dissolve", "Blur/FourTap",
                                                     "Liquid/CutOut"};
    return std::find(std::begin(kPrograms), std::end(kPrograms), shader) != std::end(kPrograms);
}

}  // namespace engine
