#pragma once

#include "engine/core/Assets.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/TransformingThrower.h"

namespace BoltfallGame {

// The suitor. He throws sandwiches at the hero (who turns into a fat man) and courts a girl he
// touches while walking or chasing:
//   GIVE (a heart in his hand, outcome lock set) --give animation ends--> the girl slaps him
//   --her slap lands--> BEING_SLAP (taken in spite of the lock) --SLAPPED_TIMER--> level lost
class TopHatGuy : public TransformingThrower {
  public:
    static constexpr float ATTACK_TIMER = 2.0f;
    static constexpr float SLAPPED_TIMER = 1.0f;

    engine::TemplateRef heartTemplate;

    template <class V>
    void Reflect(V& v) {
        TransformingThrower::Reflect(v);
        v("heartTemplate", heartTemplate);
    }

    void OnCreate() override;
    void UpdateGame(float dt) override;
    bool CheckHitTarget(engine::GameObject* obj) override;
    void TriggerHitOtherCharacter(Character* other) override;

    // The courted girl's slap has landed.
    void TriggerGetSlap();
    // Puts a heart from `heartTemplate` in the left hand.
    void AttachedHeartItem();

  protected:
    float AttackTimer() const override { return ATTACK_TIMER; }
    Thrower Throws() const override { return &LevelController::ThrowSandwich; }
    void SetUpProjectilePools() override {
        game->InitializeSandwichPool();
        game->InitializeFatGuyPool();
    }
    void Subscribe() override;

  private:
    void Court(Character& girl);
    engine::Ref<CharacterTemplate> handler;
};

}  // namespace BoltfallGame
