#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/game/hazards/LineOfFireGun.h"

namespace BoltfallGame {

// A flame thrower: the first live character in its line of fire catches fire (and dies half a
// second later); the flame `objFire` shows, and the gun goes.
class FireGun : public LineOfFireGun {
  public:
    engine::Ref<engine::GameObject> objFire;

    template <class V>
    void Reflect(V& v) {
        LineOfFireGun::Reflect(v);
        v("objFire", objFire);
    }

    void BeginGame() override;

  protected:
    void HitCharacter(Character& character) override;

  private:
    void OnFire();
};

}  // namespace BoltfallGame
