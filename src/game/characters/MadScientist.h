#pragma once

#include "src/game/characters/TransformingThrower.h"

namespace BoltfallGame {

// Throws poison at the hero and at girls alike, seen or touched; whoever the bottle reaches turns
// into a duck.
class MadScientist : public TransformingThrower {
  public:
    static constexpr float ATTACK_TIMER = 1.5f;

    template <class V>
    void Reflect(V& v) {
        TransformingThrower::Reflect(v);
    }

    bool CheckHitTarget(engine::GameObject* obj) override;
    void TriggerHitOtherCharacter(Character* other) override;

  protected:
    float AttackTimer() const override { return ATTACK_TIMER; }
    Thrower Throws() const override { return &LevelController::ThrowPoison; }
    void SetUpProjectilePools() override {
        game->InitializePoisonPool();
        game->InitializeDuckPool();
    }
};

}  // namespace BoltfallGame
