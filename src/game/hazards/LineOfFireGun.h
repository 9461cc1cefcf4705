#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

class Character;

// What the fire and the freeze gun share: the watch along the line of fire and the end of the gun.
// Every update while registered and until it has fired, one ray runs from the muzzle
// `tfCheckingPoint` in the direction from the gun's origin to the muzzle, 10 units, against
// characters, obstacles, the ground and pins. A live character hit makes the gun fire (once);
// anything else (a pin in front of it, a wall) leaves it watching. The gun goes 0.6 s after firing.
//
// States: watching -> fired (its blast shown) -> destroyed.
class LineOfFireGun : public GameItem {
  public:
    static constexpr float RAY_LENGTH = 10;

    engine::Ref<engine::Transform> tfCheckingPoint;
    engine::Ref<engine::Transform> tfIcon;

    template <class V>
    void Reflect(V& v) {
        v("tfCheckingPoint", tfCheckingPoint);
        v("tfIcon", tfIcon);
    }

    void BeginGame() override;
    void UpdateGame(float dt) override;

    bool HasFired() const { return isHitSomeThing; }

  protected:
    void OnCreate() override;
    // The gun met a live character in its line of fire.
    virtual void HitCharacter(Character& character) = 0;
    // Shows `blast` beside the gun (under the gun's parent, so that it outlives the gun).
    void ShowBlast(engine::GameObject* blast);
    // Waits, shows a last explosion at the gun and destroys it.
    engine::Routine EndOfGun();

    bool isHitSomeThing = false;

  private:
    int raycastMask = 0;
};

}  // namespace BoltfallGame
