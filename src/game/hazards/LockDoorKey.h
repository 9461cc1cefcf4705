#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/game/framework/GameItem.h"
#include "src/game/hazards/LockDoor.h"

namespace BoltfallGame {

// The key of a locked door. The hero collects it by touching it (it freezes where it is and the
// door opens); a key that falls into water dissolves in a puff of smoke and the level is lost.
//
// States: loose --live hero--> collected (static, unsimulated)
//               --water------> dissolved (level lost, key destroyed)
class LockDoorKey : public GameItem {
  public:
    engine::Ref<LockDoor> _lockdoor;
    engine::Ref<engine::GameObject> objSmoke;  // shown where the key dissolved

    template <class V>
    void Reflect(V& v) {
        v("_lockdoor", _lockdoor);
        v("objSmoke", objSmoke);
    }

    bool IsCollect() const { return isCollect; }

    void BeginGame() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    void Freeze();

    bool isCollect = false;
    engine::Ref<engine::Rigidbody2D> _rid2D;
    int WaterLayer = -1;
};

}  // namespace BoltfallGame
