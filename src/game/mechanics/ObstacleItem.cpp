/*
 * Only registers the component; its data is declared in the header.
 */
#include "src/game/mechanics/ObstacleItem.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(ObstacleItem, "ObstacleItem");

}  // namespace BoltfallGame
