#pragma once

#include "src/game/characters/Opponent.h"

namespace BoltfallGame {

// Throws poison at the hero and at girls alike, seen or touched; whoever the bottle reaches turns
// into a duck.
class MadScientist : public Opponent {
  public:
    static constexpr float ATTACK_TIMER = 1.5f;

    template <class V>
    void Reflect(V& v) {
        Opponent::Reflect(v);
    }

    void OnCreate() override;
    bool CheckHitTarget(engine::GameObject* obj) override;
    void TriggerHitOtherCharacter(Character* other) override;
    void TriggerDead() override;

  protected:
    float AttackTimer() const override { return ATTACK_TIMER; }
    bool HasGrabTimer() const override { return false; }
    bool TargetStands() const override;
    void SetUpPools() override;
    void Subscribe() override;
};

}  // namespace BoltfallGame
