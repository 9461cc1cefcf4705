#include "src/game/mechanics/CavePin.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CavePin, "CavePin");

bool CavePin::HasBlockedTarget() {
    if (Pin::HasBlockedTarget()) return true;
    // The markers move with the pin; test them from where they are when the pin is at rest.
    const engine::Vec3 shift = transform().position() - defaultPos;
    for (const engine::Ref<engine::Transform>* marker : {&lLeftEnd, &lRightEnd, &uLeftEnd, &uRightEnd})
        if (engine::Transform* m = marker->Get())
            if (CastBlocked(m->position() - shift, direction, RaycastLength)) return true;
    return false;
}

}  // namespace BoltfallGame
