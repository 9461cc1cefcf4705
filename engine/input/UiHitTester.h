#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The UI's part in pointer routing. A world system that implements it is asked first, at every
// pointer event; only where it answers nullptr does the 2D physics hit test run.
class UiHitTester {
  public:
    virtual ~UiHitTester() = default;
    // The topmost widget at the screen position that takes pointer input, or nullptr.
    virtual GameObject* HitTestUi(const Vec2& screenPosition) = 0;
};

}  // namespace engine
