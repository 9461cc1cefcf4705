/*
 * Registers the pin head component with the engine as "PinHead".
 */
#include "src/game/mechanics/PinHead.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(PinHead, "PinHead");

}  // namespace BoltfallGame
