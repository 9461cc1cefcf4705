/*
 * Registers a marker component with the engine; there is no logic here.
 */
#include "src/meta/TopMoneyController.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(TopMoneyController, "TopMoneyController");

}  // namespace BoltfallGame
