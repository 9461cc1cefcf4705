#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "src/game/characters/EmojiHandler.h"
#include "src/game/framework/GameItem.h"
#include "src/game/mechanics/DissolveEffect.h"

namespace BoltfallGame {

// The figure (a duck or a fat man) that briefly replaces a character turned into something else.
// Spawned from a pool by the level controller, which turns its display like the replaced
// character, shows the SAD emoji and sets `subCharDisableEvent`.
//
//   DISPLAY (DISPLAY_TIMER) -> DISSOLVE (DISSOLVE_TIMER, amount 0 -> 1) -> DISABLE
// Entering DISABLE invokes `subCharDisableEvent` with the figure's own object once; a figure taken
// from its pool again begins in DISPLAY.
class SubChar : public GameItem {
  public:
    enum class STATE : std::int32_t { DISPLAY = 0, DISSOLVE = 1, DISABLE = 2 };
    static constexpr float DISPLAY_TIMER = 1.0f;
    static constexpr float DISSOLVE_TIMER = 0.5f;

    engine::Ref<engine::Transform> display;
    engine::Ref<engine::Renderer> meshRenderer;  // the model; renderers below it dissolve too
    engine::TextureRef dissolveTexture;          // none: the shader's own noise
    engine::Ref<EmojiHandler> emoji;
    std::function<void(engine::GameObject&)> subCharDisableEvent;

    template <class V>
    void Reflect(V& v) {
        v("display", display);
        v("meshRenderer", meshRenderer);
        v("dissolveTexture", dissolveTexture);
        v("emoji", emoji);
    }

    void BeginGame() override;
    void UpdateGame(float dt) override;
    STATE GetState() const { return state; }

  private:
    DissolveEffect materials;
    STATE state = STATE::DISPLAY;
    float ticker = 0;
};

}  // namespace BoltfallGame
