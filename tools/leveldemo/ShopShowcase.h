#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "src/meta/ShopInfo.h"

namespace BoltfallGame {

// A picture of the shop's looks: one row per pin head, showing it as a pin does when ACTIVE,
// LOCKED (with its padlock badge) and DONE (arrow hidden); below, one block per block look, each
// painted through its own copy of the block material so that all looks show at once.
class ShopShowcase : public engine::Component {
  public:
    std::shared_ptr<ShopInfo> _shop;
    std::vector<engine::Color> knotColors;
    engine::TemplateRef lockBadge;
    engine::TemplateRef blockTemplate;
    engine::Vec2 headOrigin{-2.5f, 6.5f};
    engine::Vec2 headSpacing{2.5f, 1.4f};
    float headScale = 1;
    engine::Vec2 blockOrigin{-3, -4};
    engine::Vec2 blockSpacing{2, -1.4f};
    int blockColumns = 4;

    template <class V>
    void Reflect(V& v) {
        v("_shop", _shop);
        v("knotColors", knotColors);
        v("lockBadge", lockBadge);
        v("blockTemplate", blockTemplate);
        v("headOrigin", headOrigin);
        v("headSpacing", headSpacing);
        v("headScale", headScale);
        v("blockOrigin", blockOrigin);
        v("blockSpacing", blockSpacing);
        v("blockColumns", blockColumns);
    }

  protected:
    void OnCreate() override;

  private:
    void AddHead(const ShopPinData& pin, int state, const engine::Vec3& at);
    void AddBlock(const ShopBlockData& look, const engine::Vec3& at);
};

}  // namespace BoltfallGame
