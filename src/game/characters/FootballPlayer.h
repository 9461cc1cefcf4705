#pragma once

#include "src/game/characters/BullyGuy.h"

namespace BoltfallGame {

// Plays like the booger thrower, but throws a football (which hurts the hero and bounces back) and
// attacks for a shorter time.
class FootballPlayer : public BullyGuy {
  public:
    static constexpr float ATTACK_TIMER = 1.0f;

    template <class V>
    void Reflect(V& v) {
        BullyGuy::Reflect(v);
    }

  protected:
    float AttackTimer() const override { return ATTACK_TIMER; }
    void SetUpPools() override { game->InitializeFootballPool(); }
    void OnThrowEvent() override { Throw(&LevelController::ThrowFootball); }
};

}  // namespace BoltfallGame
