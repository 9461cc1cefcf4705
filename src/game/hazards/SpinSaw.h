#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A spinning blade running up and down its rail; a live character it touches dies. Every saw of a
// level shares one counted spinning loop: it sounds from the first saw's begin until the last saw
// is destroyed.
//
// `movingTime` runs 0 -> 1 (isGoingUp) -> 0 at `speed` rail passes per second; the blade sits at
// movingTime x movingDistance along the rail's local y axis.
class SpinSaw : public GameItem {
  public:
    engine::Ref<engine::Transform> objMoving;   // the blade
    engine::Ref<engine::Transform> objNextPos;  // the rail graphic, stretched to the rail's length
    float movingDistance = 1;
    float speed = 1;

    template <class V>
    void Reflect(V& v) {
        v("objMoving", objMoving);
        v("objNextPos", objNextPos);
        v("movingDistance", movingDistance);
        v("speed", speed);
    }

    float MovingTime() const { return movingTime; }
    bool IsGoingUp() const { return isGoingUp; }

    void BeginGame() override;
    void UpdateGame(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  protected:
    void OnDestroy() override;

  private:
    float movingTime = 0;
    bool isGoingUp = true;
    // This saw holds one count of the shared loop: a saw begun twice counts once, and a saw that
    // never began releases nothing.
    bool holdsLoop_ = false;
};

}  // namespace BoltfallGame
