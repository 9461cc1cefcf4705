#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A spring panel. A body that hits it is pushed back along the panel's right axis with a force
// proportional to its mass, and the panel gives way by 0.1 per unit of mass (at most 0.25), then
// springs back to its rest position within SPRING_TIMER, slowly at first.
//
// States: at rest <-> springing back (ticker > 0).
class BoucingWall : public GameItem {
  public:
    static constexpr float SPRING_TIMER = 0.25f;
    static constexpr float OFFSET = 0.1f;
    static constexpr float MAX_OFFSET = 0.25f;

    float boucingForce = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("boucingForce", boucingForce);
    }

    engine::Vec3 DefaultPos() const { return defaultPos; }
    engine::Vec3 SpringPos() const { return springPos; }
    bool IsSpringing() const { return ticker > 0; }

    void UpdateGame(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  protected:
    void OnCreate() override;

  private:
    engine::Vec3 defaultPos{0, 0, 0};
    engine::Vec3 springPos{0, 0, 0};
    float ticker = 0;
};

}  // namespace BoltfallGame
