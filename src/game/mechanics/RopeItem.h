#pragma once

#include "engine/core/Math.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A rope the player cuts with a swipe. So far it declares what the rope cutter calls; the rope
// itself is added by the rope code, which registers with the controller when it begins.
class RopeItem : public GameItem {
  public:
    // Cut the rope if the swipe segment from `from` to `to` crosses it.
    virtual void CheckCut(const engine::Vec3& from, const engine::Vec3& to) {}
};

}  // namespace BoltfallGame
