#pragma once

#include <string>
#include <vector>

#include "engine/core/AnimatedFloats.h"
#include "engine/core/Component.h"
#include "engine/core/Tintable.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeRaster.h"

namespace engine {

class RenderContext;

// Base of everything drawn in the world. Draw order: sorting layer (ProjectSettings
// "rendering.sortingLayers", "Default" first when not listed), then sortingOrder, then distance
// (larger z is farther away and drawn first), then the order renderers were enabled in.
//
// Colour: the renderer's own `color` times the "_Color" of each of its materials. Animation clips
// and fades drive `color` through Tintable, so they never touch a shared material; the material
// floats they drive (AnimatedFloats) go to this renderer's own copies, for the same reason.
class Renderer : public Component, public Tintable, public AnimatedFloats {
  public:
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("materials", materials_);
        v("sortingLayer", sortingLayer);
        v("sortingOrder", sortingOrder);
    }

    Color GetTint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }
    // Sets the float on each of its own materials that has it.
    bool SetAnimatedFloat(std::string_view name, float value) override;

    // Shared materials: changing one changes every renderer that uses it. Whatever is set here
    // counts as shared, even a renderer's own copy handed back: the next material() copies it.
    MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(MaterialRef m);
    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> m);
    // This renderer's own copies: made on first use (shared materials are copied then), so that
    // changes affect this renderer only. An empty list gets one default material. A slot that is
    // already this renderer's copy stays the same object.
    MaterialRef material();
    const std::vector<MaterialRef>& materials();

    // What the materials ask for.
    Color EffectiveColor() const;
    TextureRef MainTexture() const;
    // The "_Amount" of the first material with "ENABLE_DISSOLVE", or a negative value.
    float DissolveAmount(const Material** from = nullptr) const;
    // The first "_Texture_ST" of the materials, else (1, 1, 0, 0).
    Vec4 TextureST() const;

    virtual void Draw(RenderContext& ctx) = 0;

    // Sorting helpers kept by the render system.
    std::uint64_t enableSequence() const { return sequence_; }
    int cachedLayerIndex = -1;
    std::string cachedLayerName;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    // The dissolved copy of `source` for the current amount (re-made only when the amount, the
    // source or the material changes; the noise of each pixel is kept while the size and the noise
    // picture stay). nullptr when nothing is left to draw.
    SDL_Texture* DissolvedTexture(RenderDevice& device, const Image& source, std::uint64_t sourceKey);

  private:
    std::vector<MaterialRef> materials_;
    // Per slot of materials_: 1 when the slot holds a copy this renderer made for itself. Shorter
    // than materials_ after a file filled the list: missing entries are shared.
    std::vector<std::uint8_t> owned_;
    std::uint64_t sequence_ = 0;

    struct DissolveCache {
        std::uint64_t sourceKey = 0;
        std::uint64_t materialVersion = 0;
        const Material* material = nullptr;
        float amount = -1;
        bool empty = false;
        bool uploaded = false;
        GpuTexture gpu;
        Image image;
        DissolveField field;
        bool edge = false;
        Color edgeColor;
        int fieldWidth = 0, fieldHeight = 0;
        TextureRef fieldNoise;
        std::uint64_t fieldNoiseVersion = 0;
    } dissolve_;
};

}  // namespace engine
