/*
 * Deletes the rock on touching the dead zone layer, whose number is looked up once at creation.
 */
#include "src/game/mechanics/RollingRock.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(RollingRock, "RollingRock");

void RollingRock::OnCreate() {
    ObstacleItem::OnCreate();
    deadZoneLayer = engine::LayerMask::NameToLayer("DeadZone");
}

void RollingRock::OnTriggerEnter2D(engine::Collider2D& other) {
    // Contact with any other layer is ignored here.
    if (other.gameObject().layer() == deadZoneLayer) Delete();
}

}  // namespace BoltfallGame
