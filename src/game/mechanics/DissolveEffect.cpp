/*
 * Collects a model's materials once and then drives their dissolve together. Take fills the list,
 * SetUp enables the effect and resets it, and SetAmount writes the progress afterwards.
 */
#include "src/game/mechanics/DissolveEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace BoltfallGame {

void DissolveEffect::Take(engine::Renderer* renderer) {
    // A filled list refuses another Take, so Release must come first before switching to a
    // different model.
    if (!renderer || Taken()) return;
    // Faces that are hidden now show later: they dissolve with the rest.
    for (engine::Renderer* r : renderer->gameObject().GetComponentsInChildren<engine::Renderer>(true))
        for (const engine::MaterialRef& m : r->materials())
            if (m) materials_.push_back(m);
}

void DissolveEffect::SetUp(const engine::TextureRef& noise) {
    for (const engine::MaterialRef& m : materials_) {
        m->EnableKeyword(KEYWORD);
        m->SetTexture(TEXTURE, noise);
        m->SetFloat(AMOUNT, 0);
    }
}

void DissolveEffect::SetAmount(float amount) {
    for (const engine::MaterialRef& m : materials_)
        m->SetFloat(AMOUNT, amount);
}

}  // namespace BoltfallGame
