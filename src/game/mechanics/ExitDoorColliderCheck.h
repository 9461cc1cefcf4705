#pragma once

#include "src/game/framework/GameItem.h"
#include "src/game/mechanics/ExitDoor.h"

namespace BoltfallGame {

// Marks an exit door's end-point collider and names its door: the hero who reaches the end point
// finds the door here.
class ExitDoorColliderCheck : public GameItem {
  public:
    engine::Ref<ExitDoor> _exitDoor;

    template <class V>
    void Reflect(V& v) {
        v("_exitDoor", _exitDoor);
    }
};

}  // namespace BoltfallGame
