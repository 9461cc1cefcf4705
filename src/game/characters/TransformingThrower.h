#pragma once

#include "src/game/characters/Opponent.h"

namespace BoltfallGame {

// An opponent whose projectile turns its victim into another figure (the suitor's sandwich, the
// scientist's poison). It never grabs; its attack ends on its timer as long as the target is still
// in the level, whatever became of it; it takes its animation-event relay on creation; and its
// death starts the dissolve's count afresh.
class TransformingThrower : public Opponent {
  public:
    template <class V>
    void Reflect(V& v) {
        Opponent::Reflect(v);
    }

    void OnCreate() override;
    void TriggerDead() override;

  protected:
    using Thrower = void (LevelController::*)(const engine::Vec3&, const engine::Vec3&, engine::GameObject*);
    // The projectile's throw, its pool and the pool of the figure it makes.
    virtual Thrower Throws() const = 0;
    virtual void SetUpProjectilePools() = 0;

    bool HasGrabTimer() const override { return false; }
    bool TargetStands() const override;
    void SetUpPools() override;
    void Subscribe() override;
};

}  // namespace BoltfallGame
