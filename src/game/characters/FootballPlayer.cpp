/*
 * Registers the football thrower as a component under its class name.
 */
#include "src/game/characters/FootballPlayer.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(FootballPlayer, "FootballPlayer");

}  // namespace BoltfallGame
