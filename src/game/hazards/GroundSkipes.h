#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// Floor spikes: a live character who touches them dies. Spikes marked `isDisappear` vanish after
// their first kill. A bomb falling on them tears them away.
class GroundSkipes : public GameItem {
  public:
    bool isDisappear = false;
    engine::Ref<engine::Transform> tfDisplay;  // level data; no behaviour reads it
    float scaleSize = 1;                       // level data; no behaviour reads it

    template <class V>
    void Reflect(V& v) {
        v("isDisappear", isDisappear);
        v("tfDisplay", tfDisplay);
        v("scaleSize", scaleSize);
    }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace BoltfallGame
