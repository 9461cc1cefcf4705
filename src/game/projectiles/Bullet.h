#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

class Character;

// A thrown projectile, taken from one of the level controller's pools.
//
//   pooled --StartFlying--> flying --contact with ground, pin or character--> hit (Explode)
//   hit: lies and dissolves (booger, football) or is returned at once (poison, sandwich)
//
// A projectile flies straight in its own axes at `direction` per second and never hits its thrower
// or a tied character; everything that is not ground, a pin or a character is passed through. It
// invokes `deactiveObj` with its own scene object when it is spent, which returns it to its pool.
class Bullet : public GameItem {
  public:
    engine::Ref<engine::Transform> display;
    float speed = 1;
    std::function<void(engine::GameObject&)> deactiveObj;
    // Velocity: the unit direction of the throw times `speed`.
    engine::Vec3 direction{0, 0, 0};
    // The thrower.
    engine::Ref<engine::GameObject> owner;

    template <class V>
    void Reflect(V& v) {
        v("display", display);
        v("speed", speed);
    }

    void SetDirection(const engine::Vec3& d) { direction = d * speed; }
    void SetOwner(engine::GameObject* o) { owner = o; }
    void StartFlying() { isExplode = false; }
    bool HasExploded() const { return isExplode; }

    void OnCreate() override;
    void UpdateGame(float dt) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The hit on `go` (the figure's object for a character); runs once per flight.
    virtual void Explode(engine::GameObject* go) { isExplode = true; }

  protected:
    // Back to the pool.
    void Spend();
    bool IsThrower(const engine::GameObject* o) const;
    // Feedback of every impact when registered: haptic and a random hard impact sound.
    void PlayImpact();
    // Replaces `c` by a duck or a fat man from the controller's pools; the level is lost once the
    // figure is done when `c` was a girl or the hero. Only while registered.
    enum class Figure { DUCK, FAT_GUY };
    void TurnInto(Character& c, Figure figure);

    int groundLayer = -1, pinLayer = -1, characterLayer = -1;
    // Not flying: a projectile that was never launched stays where it is.
    bool isExplode = true;
};

}  // namespace BoltfallGame
