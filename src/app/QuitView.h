#pragma once

#include "src/app/UIView.h"

namespace BoltfallGame {

// Asks before the game quits; opened by Escape when no pop-up is left to close.
class QuitView : public UIView {
  public:
    void OnQuitPressed();
};

}  // namespace BoltfallGame
