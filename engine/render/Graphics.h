#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Material;
class RenderSystem;

enum class BlendMode { Replace, Alpha, Additive, Multiply };

// Picture operations for camera effects: blits between render textures (the screen counts as
// one, as the destination only), temporary render textures, and CPU access to pixels.
class Graphics {
  public:
    Graphics(RenderSystem& system, RenderDevice& device) : system_(system), device_(device) {}

    RenderDevice& device() const { return device_; }

    // A render texture of this size from the pool; hand it back with ReleaseTemporary. Its
    // content is undefined until drawn.
    RenderTexture* GetTemporary(int width, int height);
    void ReleaseTemporary(RenderTexture* texture);

    // Copies src onto dst (stretched to fit), tinted, blended as asked.
    void Blit(RenderTexture& src, RenderTexture& dst, const Color& tint = Color::White(),
              BlendMode mode = BlendMode::Replace);
    // With a material: its "_Color" tints and the picture is alpha blended.
    void Blit(RenderTexture& src, RenderTexture& dst, const Material& material);
    // The same, shifted by an offset in destination pixels.
    void BlitOffset(RenderTexture& src, RenderTexture& dst, const Vec2& offset, const Color& tint,
                    BlendMode mode);
    // A cheap blur: each destination pixel is the mean of four source samples at
    // (+-spread, +-spread) source pixels; dst may be smaller (down-sampling).
    void FourTapBlit(RenderTexture& src, RenderTexture& dst, float spread);
    void Clear(RenderTexture& dst, const Color& color);

    bool ReadPixels(RenderTexture& texture, Image& out);
    bool WritePixels(RenderTexture& texture, const Image& image);

  private:
    SDL_Texture* TargetOf(RenderTexture& t);
    RenderSystem& system_;
    RenderDevice& device_;
};

}  // namespace engine
