#pragma once

#include "src/game/characters/Opponent.h"

namespace BoltfallGame {

// The booger thrower. It chases a girl it sees and grabs one it touches (the level is lost after
// FINISH_TIMER); it attacks the hero it sees or touches by throwing a booger at him.
class BullyGuy : public Opponent {
  public:
    static constexpr float ATTACK_TIMER = 1.5f;

    template <class V>
    void Reflect(V& v) {
        Opponent::Reflect(v);
    }

    bool CheckHitTarget(engine::GameObject* obj) override;
    void TriggerHitOtherCharacter(Character* other) override;

  protected:
    float AttackTimer() const override { return ATTACK_TIMER; }
    void SetUpPools() override { game->InitializeBoogerPool(); }
    void Subscribe() override;
    // The animation event of the throw.
    virtual void OnThrowEvent() { Throw(&LevelController::ThrowBooger); }
};

}  // namespace BoltfallGame
