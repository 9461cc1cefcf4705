#pragma once

#include "engine/core/Component.h"

namespace BoltfallGame {

// The keys a desktop player expects, read once per frame (never while a text field has focus):
//   Escape      closes the top pop-up (the overlay's first, then the foreground's above the game
//               view); with none open it asks before quitting
//   R           restarts the level, as the restart button does
//   F11         toggles full screen
//   F12, `      open the debug console, in debug mode only
// Requests wait until the view manager is idle, so a key held through a transition never pops
// more than it meant to.
class DesktopShortcuts : public engine::Component {
  public:
    static constexpr const char* QUIT_VIEW = "UI/Views/QuitView";
    static constexpr const char* CONSOLE_VIEW = "UI/Views/Console";

  protected:
    void OnUpdate() override;

  private:
    void OnEscape();
};

}  // namespace BoltfallGame
