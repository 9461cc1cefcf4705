#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A door held shut by a lock. When its key is collected the key visual flies into the lock,
// growing as it goes, disappears, and the door leaf is taken away.
//
// States: locked --OnOpenDoor()--> opening (about one second) --> open (`tfDoor` inactive).
class LockDoor : public GameItem {
  public:
    static constexpr float KEY_SCALE = 3.f;
    static constexpr float OPEN_DELAY = 0.1f;

    float doorLength = 1;
    engine::Ref<engine::GameObject> objKey;  // the key visual that flies into the lock
    engine::Ref<engine::Transform> tfDoor;   // the door leaf
    engine::Ref<engine::Transform> tfTopPosition;
    engine::Ref<engine::Transform> tfMiddlePosition;  // the lock
    engine::Ref<engine::Transform> tfButtonPosition;
    engine::Ref<engine::Transform> tfTop;
    engine::Ref<engine::Transform> tfButtom;

    template <class V>
    void Reflect(V& v) {
        v("doorLength", doorLength);
        v("objKey", objKey);
        v("tfDoor", tfDoor);
        v("tfTopPosition", tfTopPosition);
        v("tfMiddlePosition", tfMiddlePosition);
        v("tfButtonPosition", tfButtonPosition);
        v("tfTop", tfTop);
        v("tfButtom", tfButtom);
    }

    // Called by the key; only the first call opens.
    void OnOpenDoor();
    bool IsDoorOpen() const { return isDoorOpen; }

  private:
    engine::Routine OpenRoutine();

    bool isDoorOpen = false;
};

}  // namespace BoltfallGame
