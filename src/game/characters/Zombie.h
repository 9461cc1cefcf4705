#pragma once

#include "src/game/characters/Character.h"
#include "src/game/characters/HumanAnimationCatcher.h"

namespace BoltfallGame {

// The hero. He walks towards the girls and end points he sees, wins a girl over by touching her,
// and loses the level when he falls into the dead zone or when his death animation ends (not at
// the moment he dies, so that the death plays out).
class Zombie : public Character {
  public:
    engine::Ref<engine::Transform> boogerDummy;
    engine::Ref<HumanAnimationCatcher> catcher;

    template <class V>
    void Reflect(V& v) {
        Character::Reflect(v);
        v("boogerDummy", boogerDummy);
        v("catcher", catcher);
    }

    ROLE GetRole() const override { return ROLE::MAIN_CHAR; }
    void BeginGame() override;
    void EndGame() override;
    int GetLayerMask() override;
    void TriggerHitOtherCharacter(Character* other) override;
    void TriggerHitDeadZone() override;
    void TriggerHitEndPoint(engine::Transform* obj) override;
    void TriggerPain() override;
    void TriggerPanic() override;
    void TriggerDead() override;
    bool CheckHitTarget(engine::GameObject* target) override;

    void OnDeadEndEvent() { SetLose(); }
    void OnPickItemEvent();

  private:
    void CountTarget();
    engine::Ref<CharacterTemplate> characterHandler;
    engine::Ref<engine::Transform> toiletPaper;
};

}  // namespace BoltfallGame
