/*
 * Turns the registered quit press into a request to the world to quit.
 */
#include "src/app/QuitView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(QuitView, "QuitView");
ENGINE_REGISTER_METHOD(QuitView, OnQuitPressed);

void QuitView::OnQuitPressed() {
    world().RequestQuit();
}

}  // namespace BoltfallGame
