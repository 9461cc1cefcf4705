/*
 * Builds a fixed grid of pin heads and blocks once, on creation, all as children of this object.
 * OnCreate walks the catalogue's two lists and works out the positions; AddHead then dresses one
 * template instance for one state, and AddBlock recolours one instance of the common block
 * template. Positions come from list indices, so a pin without a template leaves its cells empty
 * and moves no other.
 */
#include "tools/leveldemo/ShopShowcase.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "src/game/mechanics/PinHead.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ShopShowcase, "ShopShowcase");

namespace {
constexpr int kStates = 3;  // ACTIVE, LOCKED, DONE: the entries of a pin's knot colours
}

void ShopShowcase::OnCreate() {
    if (!_shop) {
        engine::Log::Error("ShopShowcase: no shop catalogue");
        return;
    }
    // The vertical spacing is subtracted here, so a positive value goes down. With the defaults,
    // row 1 in state 2 stands at (2.5, 5.1).
    for (std::size_t row = 0; row < _shop->ShopPinList.size(); ++row)
        for (int state = 0; state < kStates; ++state)
            AddHead(_shop->ShopPinList[row], state,
                    {headOrigin.x + headSpacing.x * state, headOrigin.y - headSpacing.y * row, 0});
    // At least one column, since the count divides the index below. With 4 columns, block 5 falls
    // in column 1 of row 1, at (-1, -5.4) with the defaults; here the spacing is added, so its
    // negative y goes down.
    const int columns = std::max(1, blockColumns);
    for (std::size_t i = 0; i < _shop->ShopBlockList.size(); ++i)
        AddBlock(_shop->ShopBlockList[i],
                 {blockOrigin.x + blockSpacing.x * (static_cast<int>(i) % columns),
                  blockOrigin.y + blockSpacing.y * (static_cast<int>(i) / columns), 0});
}

void ShopShowcase::AddHead(const ShopPinData& pin, int state, const engine::Vec3& at) {
    if (!pin.pinTemplate) return;
    engine::GameObject* head = world().Instantiate(*pin.pinTemplate, &transform(), false);
    if (!head) return;
    head->transform().SetLocalPosition(at);
    head->transform().SetLocalScale(engine::Vec3(headScale));
    if (auto* h = head->GetComponent<PinHead>()) {
        // With fewer colours than states, the arrow keeps the colour of its template.
        if (h->arrowSprite && state < static_cast<int>(knotColors.size()))
            h->arrowSprite->color = knotColors[static_cast<std::size_t>(state)];
        // Turned as on a pin pulled to the right.
        if (h->Arrow) h->Arrow->SetLocalEulerAngles({0, 0, -90});
        if (h->Arrow && state == 2) h->Arrow->gameObject().SetActive(false);
    }
    // The badge hangs under the head, so its offset grows and shrinks with headScale.
    if (state == 1 && lockBadge)
        if (engine::GameObject* badge = world().Instantiate(*lockBadge, &head->transform(), false))
            badge->transform().SetLocalPosition({0.4f, 0.4f, -0.2f});
}

void ShopShowcase::AddBlock(const ShopBlockData& look, const engine::Vec3& at) {
    if (!blockTemplate) return;
    engine::GameObject* block = world().Instantiate(*blockTemplate, &transform(), false);
    if (!block) return;
    block->transform().SetLocalPosition(at);
    // Each block gets a private copy of the shared material, painted as wearing the look would.
    for (engine::Renderer* r : block->GetComponentsInChildren<engine::Renderer>(true)) {
        const engine::MaterialRef shared = r->sharedMaterial();
        // The shared material is tested first, so a renderer without this colour keeps it and asks
        // for no copy.
        if (!shared || !shared->HasColor("_HColor")) continue;
        const engine::MaterialRef own = r->material();
        own->SetColor("_Color", look.mainColor);
        own->SetColor("_HColor", look.highlightColor);
    }
}

}  // namespace BoltfallGame
