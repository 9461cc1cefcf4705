#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeRaster.h"

struct SDL_Texture;

namespace engine {

class Camera;
class RenderSystem;

// One vertex of a drawn triangle list: pixel position, colour, texture coordinate (0..1, v down).
struct DrawVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// A picture drawn 1:1 again and again (a baked shape), with what each way of drawing it needs,
// made on first use. Reset when the picture changes.
struct BakedPicture {
    GpuTexture blended;
    GpuTexture opaque;  // the same picture with blending off, for its opaque pieces
    std::vector<BlitPiece> pieces;
    PixelRuns runs;
    bool piecesCut = false;
    bool runsMade = false;
    void Reset() {
        blended.Reset();
        opaque.Reset();
        pieces.clear();
        runs = PixelRuns();
        piecesCut = runsMade = false;
    }
};

// What a renderer needs to draw itself during one camera's pass: the device, the map from world
// units to the target's pixels, and shared soft textures for cheap antialiased edges.
//
// Speed note: SDL's software renderer turns axis-aligned quads of one colour into plain (scaled)
// blits, its fast path; everything else goes through its slower triangle filler. Renderers prefer
// textured quads (baked shapes, soft circles) and keep triangle lists for lines, trails and rotated
// pieces. Among blits, a 1:1 unblended copy is several times cheaper than a blended one, and a
// colour- or alpha-modulated one several times dearer; hence baked pictures drawn in pieces or
// runs (DrawBaked), soft discs with their colour baked in, and opaque fills unblended.
class RenderContext {
  public:
    RenderContext(RenderDevice& device, RenderSystem& system, const Camera* camera, Affine2 view,
                  float pixelsPerUnit, int width, int height)
        : device_(device),
          system_(system),
          camera_(camera),
          view_(view),
          ppu_(pixelsPerUnit),
          w_(width),
          h_(height) {}

    RenderDevice& device() const { return device_; }
    RenderSystem& system() const { return system_; }
    const Camera* camera() const { return camera_; }
    const Affine2& view() const { return view_; }
    float pixelsPerUnit() const { return ppu_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // The camera's view rectangle in world units (for culling).
    Rect worldView() const;

    // The largest quad drawn, in pixels on a side (a sprite or particle zoomed without end); larger
    // ones are left out, reported once.
    static constexpr float kMaxQuadSide = 4096;

    // With a box set, every draw grows it by the pixel rectangle it may change (clipped to the
    // target), so that a caller can tell which part of the target holds anything.
    void TrackTouched(PixelBox* box) { touched_ = box; }

    // A textured quad: the local rectangle `local` mapped through toPixels, texture coordinates
    // uv = (u0, v0, u1, v1) with v down; nullptr texture fills with the colour. Quads over
    // kMaxQuadSide and non-finite maps draw nothing (reported once).
    // With `exact`, an unrotated quad is drawn at the texture's own pixel size (a 1:1 blit, much
    // cheaper than a scaled one in software), placed at the rounded corner.
    void DrawQuad(SDL_Texture* texture, const Affine2& toPixels, const Rect& local, const Vec4& uv,
                  const Color& color, bool exact = false);
    // Draws `image` 1:1 (as DrawQuad with `exact`) the cheapest way the device allows: written
    // straight into the offscreen device's pixels in runs; on another software renderer, its
    // opaque pieces copied unblended and the rest blended; else as one quad. The first needs an
    // opaque white colour, the first two a map that neither turns nor mirrors the picture.
    void DrawBaked(const Image& image, BakedPicture& picture, const Affine2& toPixels, const Rect& local,
                   const Vec4& uv, const Color& color);
    // Draws `image` stretched over `local` (a picture rasterised at a nearby size): straight into
    // the offscreen device's pixels when the colour is opaque white and the map neither turns nor
    // mirrors it, else as one quad.
    void DrawStretched(const Image& image, BakedPicture& picture, const Affine2& toPixels, const Rect& local,
                       const Vec4& uv, const Color& color);
    // A triangle list in pixels.
    void DrawTriangles(SDL_Texture* texture, const std::vector<DrawVertex>& vertices,
                       const std::vector<int>& indices);
    // An antialiased disc of the given pixel centre and radius.
    void DrawSoftCircle(const Vec2& centrePx, float radiusPx, const Color& color);
    // A polyline in pixels with soft edges; per-point widths (pixels) and colours.
    void DrawStrip(const std::vector<Vec2>& points, const std::vector<float>& widths,
                   const std::vector<Color>& colors, bool loop);

  private:
    void Geometry(SDL_Texture* texture, const DrawVertex* vertices, int count, const int* indices,
                  int indexCount);
    void Touch(float x0, float y0, float x1, float y1);

    RenderDevice& device_;
    RenderSystem& system_;
    const Camera* camera_;
    Affine2 view_;
    float ppu_;
    int w_, h_;
    PixelBox* touched_ = nullptr;
};

}  // namespace engine
