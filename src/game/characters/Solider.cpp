/*
 * Registers the soldier component with the engine; its behaviour is in the header.
 */
#include "src/game/characters/Solider.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Solider, "Solider");

}  // namespace BoltfallGame
