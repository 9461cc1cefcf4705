#pragma once

#include <string_view>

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
    // content is undefined until drawn. `cpuSide` asks for one kept in memory (see RenderTexture).
    RenderTexture* GetTemporary(int width, int height, bool cpuSide = false);
    void ReleaseTemporary(RenderTexture* texture);

    // Copies src onto dst (stretched to fit), tinted, blended as asked.
    void Blit(RenderTexture& src, RenderTexture& dst, const Color& tint = Color::White(),
              BlendMode mode = BlendMode::Replace);
    // With a material: its "_Color" tints and the picture is alpha blended.
    void Blit(RenderTexture& src, RenderTexture& dst, const Material& material);
    // The same, shifted by an offset in destination pixels.
    void BlitOffset(RenderTexture& src, RenderTexture& dst, const Vec2& offset, const Color& tint,
                    BlendMode mode);
    // A cheap blur: each destination pixel is the mean of four bilinear source samples at
    // (+-spread, +-spread) source texels; dst may be smaller (down-sampling). Between CPU-side
    // textures it runs wholly in memory; a device texture is read back (slow on a graphics card).
    void FourTapBlit(RenderTexture& src, RenderTexture& dst, float spread);
    // The liquid cut-out: src (blurred coverage, usually smaller) is scaled up bilinearly onto
    // dst, opaque in the blurred colour where its coverage exceeds the material's threshold and
    // clear elsewhere, blended over what dst holds. Material values: "_Cutoff" threshold (0.5),
    // "_EdgeWidth" smoothing of the edge in coverage (0.06), "_Color" tint, alpha = opacity
    // (white), "_RimColor" mixed in just inside the edge (none), "_RimWidth" its depth in coverage
    // (0.15). With a CPU-side src nothing is read back: the surface is written straight into an
    // offscreen screen, or made in memory and uploaded.
    void CutOutBlit(RenderTexture& src, RenderTexture& dst, const Material& material);
    // Whether the effect programs of a material's "shader" exist here (the blur "Blur/FourTap",
    // the cut-out "Liquid/CutOut", and the renderers' own).
    static bool IsShaderSupported(std::string_view shader);
    void Clear(RenderTexture& dst, const Color& color);

    bool ReadPixels(RenderTexture& texture, Image& out);
    bool WritePixels(RenderTexture& texture, const Image& image);

  private:
    SDL_Texture* TargetOf(RenderTexture& t);
    // A blit of a picture drawn in memory straight into the offscreen screen, when it is a plain
    // copy of the whole screen; false (nothing done) otherwise.
    bool CopyToScreen(RenderTexture& src, const Vec2& offset, const Color& tint, BlendMode mode);
    // The premultiplied pixels of a texture: in place when CPU-side, else read back into `spare`.
    const Image* PremultipliedPixels(RenderTexture& t, Image& spare);
    RenderSystem& system_;
    RenderDevice& device_;
};

}  // namespace engine
