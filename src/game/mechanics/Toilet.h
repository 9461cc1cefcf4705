#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "src/game/mechanics/ObstacleItem.h"

namespace BoltfallGame {

// A toilet that flushes the first character who walks into it. The character marks it occupied,
// is held at `flushPoint` while it shrinks away, and then hides the toilet.
//
// States: free --SetOccupied(true)--> occupied --Hide()--> hidden ("hide" plays once).
// A second character meeting an occupied toilet is left alone.
class Toilet : public ObstacleItem {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> flushPoint;

    template <class V>
    void Reflect(V& v) {
        ObstacleItem::Reflect(v);
        v("animator", animator);
        v("flushPoint", flushPoint);
    }

    Toilet() { Type = OBSTACLE_TYPE::TOILET; }

    bool IsOccupied() const { return isOccupied; }
    bool IsHidden() const { return isHidden; }
    // Occupying plays the flush.
    void SetOccupied(bool occupied);
    void Hide();

  private:
    bool isOccupied = false;
    bool isHidden = false;
};

}  // namespace BoltfallGame
