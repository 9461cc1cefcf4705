#pragma once

#include "src/game/characters/Opponent.h"

namespace BoltfallGame {

// A brawler. It chases the hero or a girl it sees; touching the hero it punches him dead, touching
// a girl it grabs her (the level is lost after FINISH_TIMER), and either touch locks the pins.
// Its attack ends in WIN whatever became of the target.
class Prisoner : public Opponent {
  public:
    static constexpr float ATTACK_TIMER = 1.0f;

    template <class V>
    void Reflect(V& v) {
        Opponent::Reflect(v);
    }

    bool CheckHitTarget(engine::GameObject* obj) override;
    void TriggerHitOtherCharacter(Character* other) override;

  protected:
    float AttackTimer() const override { return ATTACK_TIMER; }
    void OnAttackEnd() override { SetState(STATE::WIN); }
    bool CatchesFailures() const override { return false; }
    void Subscribe() override;
    void Unsubscribe() override;
};

}  // namespace BoltfallGame
