#pragma once

#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A pullable pin. So far it declares what the level controller calls after any pin arrived; the
// drag handling and the slide are added by the pin code.
class Pin : public GameItem {
  public:
    // Re-test the path: lock when it became blocked, unlock when it became free.
    virtual void TriggerUnlocked() {}
};

}  // namespace BoltfallGame
