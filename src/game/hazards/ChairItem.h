#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "src/game/characters/Human.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// The chair a girl is tied to. The first time the hero touches it the rope falls away, the chair
// tips over ("fall") and the girl is free; later touches do nothing.
//
// States: tied --hero touches--> untied.
class ChairItem : public GameItem {
  public:
    engine::Ref<Human> girl;
    engine::Ref<engine::GameObject> rope;
    engine::Ref<engine::Animator> chairAnimator;

    template <class V>
    void Reflect(V& v) {
        v("girl", girl);
        v("rope", rope);
        v("chairAnimator", chairAnimator);
    }

    bool IsUntied() const { return isUntied; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    bool isUntied = false;
};

}  // namespace BoltfallGame
