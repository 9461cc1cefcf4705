#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A thrown projectile, taken from one of the controller's pools. So far it declares what the
// controller sets when it launches one; flight and impact are added by the weapon code. The
// projectile invokes `deactiveObj` with its own scene object when it is spent, which returns it to
// its pool.
class Bullet : public GameItem {
  public:
    float speed = 1;
    engine::Vec3 direction{0, 0, 0};
    engine::Ref<engine::GameObject> owner;
    std::function<void(engine::GameObject&)> deactiveObj;
    bool isExplode = false;

    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
    }

    void SetDirection(const engine::Vec3& d) { direction = d * speed; }
    void SetOwner(engine::GameObject* o) { owner = o; }
    void StartFlying() { isExplode = false; }
};

}  // namespace BoltfallGame
