#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/game/hazards/LineOfFireGun.h"

namespace BoltfallGame {

// An ice gun: the first live character in its line of fire freezes (and dies a moment later); the
// ice blast `objFreeze` shows, the ice effect `objFreezeFX` sits on the frozen character for a
// second, and the gun goes.
class FreezeGun : public LineOfFireGun {
  public:
    static constexpr float FREEZE_FX_HEIGHT = 0.85f;
    static constexpr float FREEZE_FX_TIME = 1.f;

    engine::Ref<engine::GameObject> objFreeze;
    engine::Ref<engine::GameObject> objFreezeFX;

    template <class V>
    void Reflect(V& v) {
        LineOfFireGun::Reflect(v);
        v("objFreeze", objFreeze);
        v("objFreezeFX", objFreezeFX);
    }

    void BeginGame() override;

  protected:
    void HitCharacter(Character& character) override;

  private:
    void OnFreeze();
};

}  // namespace BoltfallGame
