#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
class Renderer;
}

namespace BoltfallGame {

// The dissolve of a model: the per-instance materials of its renderer and of every renderer below
// it (a 2D figure is drawn by one renderer per part), with the shader's dissolve switched on.
// "_Amount" 0 shows the model whole, 1 fully dissolved. Taken once; a model taken again from a
// pool keeps the materials it had.
class DissolveEffect {
  public:
    static constexpr const char* KEYWORD = "ENABLE_DISSOLVE";
    static constexpr const char* TEXTURE = "_DissolveTex";
    static constexpr const char* AMOUNT = "_Amount";

    // Takes the materials when none are taken yet; a null renderer takes nothing.
    void Take(engine::Renderer* renderer);
    // Switches the dissolve on with `noise` (null: the shader's own noise) at amount 0.
    void SetUp(const engine::TextureRef& noise);
    // Nothing while no materials are taken.
    void SetAmount(float amount);
    void Release() { materials_.clear(); }
    bool Taken() const { return !materials_.empty(); }
    const std::vector<engine::MaterialRef>& Materials() const { return materials_; }

  private:
    std::vector<engine::MaterialRef> materials_;
};

}  // namespace BoltfallGame
