/*
 * Registers the end-point marker component so that it is known by name.
 */
#include "src/game/mechanics/ExitDoorColliderCheck.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ExitDoorColliderCheck, "ExitDoorColliderCheck");

}  // namespace BoltfallGame
