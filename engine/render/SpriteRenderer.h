#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// A picture from a PNG file (or the material's "_MainTex"), with tint, flips and a sprite-sheet
// frame from the material's "_Texture_ST". Size in units = frame pixels / pixelsPerUnit unless
// `size` is set.
class SpriteRenderer : public Renderer {
  public:
    TextureRef sprite;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{0, 0};
    bool flipX = false;
    bool flipY = false;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("sprite", sprite);
        v("pixelsPerUnit", pixelsPerUnit);
        v("pivot", pivot);
        v("size", size);
        v("flipX", flipX);
        v("flipY", flipY);
    }

    // The texture drawn: `sprite`, else the materials' main texture.
    TextureRef texture() const { return sprite ? sprite : MainTexture(); }
    // The drawn rectangle in local units.
    Rect LocalRect() const;
    void Draw(RenderContext& ctx) override;

  private:
    Image frame_;
    std::uint64_t frameKey_ = 0;
    const Texture* frameTexture_ = nullptr;
    std::uint64_t frameVersion_ = 0;
    Vec4 frameST_{0};
};

}  // namespace engine
