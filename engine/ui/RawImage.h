#pragma once

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture without sprite features, showing the part of it that `uvRect` selects (x, y, width,
// height in texture units, y counted from the bottom). With a material that has the vector
// "_Texture_ST" (scale x, y, offset x, y; v from the bottom) the material selects the part
// instead, which is how an animated sprite sheet shows one frame: a sheet of `cols` x `rows`
// frames shows frame f with (1/cols, 1/rows, (f mod cols)/cols, (rows - 1 - f div cols)/rows).
// Without `texture` the material's "_MainTex" is drawn; the material's "_Color" tints.
class RawImage : public Graphic {
  public:
    TextureRef texture;
    MaterialRef material;
    Rect uvRect{0, 0, 1, 1};

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("texture", texture);
        v("material", material);
        v("uvRect", uvRect);
    }

    TextureRef mainTexture() const;
    // The shown part as (u0, v0, u1, v1), v from the bottom.
    Vec4 ShownUv() const;
    void SetNativeSize();
    void Draw(UiDrawArgs& args) override;
};

}  // namespace engine
