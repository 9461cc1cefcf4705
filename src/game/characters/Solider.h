#pragma once

#include "src/game/characters/Prisoner.h"

namespace BoltfallGame {

// The soldier: a brawler like the prisoner, whose failing catch is logged and loses the level.
class Solider : public Prisoner {
  public:
    engine::Ref<engine::Transform> bulletPoint;  // level data; the soldier does not shoot

    template <class V>
    void Reflect(V& v) {
        Prisoner::Reflect(v);
        v("bulletPoint", bulletPoint);
    }

  protected:
    bool CatchesFailures() const override { return true; }
};

}  // namespace BoltfallGame
