#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
Uint8 Byte(float v) {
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

RenderTexture* Graphics::GetTemporary(int width, int height) {
    return system_.GetTemporary(std::max(1, width), std::max(1, height));
}
void Graphics::ReleaseTemporary(RenderTexture* texture) {
    system_.ReleaseTemporary(texture);
}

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
    SDL_Texture* s = src.Target(device_);
    if (!s) return;
    SDL_Texture* target = TargetOf(dst);
    if (&dst != &system_.screen() && !target) return;
    device_.SetTarget(target);
    SDL_SetTextureBlendMode(s, ToSdl(mode));
    SDL_SetTextureColorMod(s, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(s, Byte(tint.a));
    const SDL_FRect r{offset.x, offset.y, static_cast<float>(dst.width), static_cast<float>(dst.height)};
    SDL_RenderCopyF(device_.sdl(), s, nullptr, &r);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(s, 255, 255, 255);
    SDL_SetTextureAlphaMod(s, 255);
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
    RenderTexture* tmp = GetTemporary(image.width, image.height);
    const bool ok = tmp->WritePixels(device_, image);
    if (ok) Blit(*tmp, texture);
    ReleaseTemporary(tmp);
    return ok;
}

void Graphics::FourTapBlit(RenderTexture& src, RenderTexture& dst, float spread) {
    Image in;
    if (!ReadPixels(src, in) || in.empty()) return;
    Image out(std::max(1, dst.width), std::max(1, dst.height));
    const float sx = static_cast<float>(in.width) / out.width,
                sy = static_cast<float>(in.height) / out.height;
    const float off[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const auto& o : off) {
                const int px = std::clamp(static_cast<int>((x + 0.5f) * sx + o[0] * spread), 0, in.width - 1);
                const int py =
                    std::clamp(static_cast<int>((y + 0.5f) * sy + o[1] * spread), 0, in.height - 1);
                const std::uint32_t p = in.At(px, py);
                const float pa = (p >> 24) / 255.f;
                r += ((p >> 16) & 255) * pa;
                g += ((p >> 8) & 255) * pa;
                b += (p & 255) * pa;
                a += pa;
            }
            if (a <= 0) continue;
            auto ch = [&](float v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
            };
            const std::uint32_t alpha = static_cast<std::uint32_t>(std::lround(a / 4 * 255));
            out.At(x, y) = (alpha << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
        }
    WritePixels(dst, out);
}

}  // namespace engine
