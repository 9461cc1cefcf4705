#pragma once

#include <functional>

#include "src/game/characters/Character.h"
#include "src/game/characters/HumanAnimationCatcher.h"

namespace BoltfallGame {

// A girl, one of the level's targets. She walks towards the hero or a tied figure she sees, is won
// over when the hero touches her (counting a target), slaps a courting opponent, and loses the
// level at once when she dies or falls into the dead zone.
class Human : public Character {
  public:
    // Installed by a courting opponent; invoked when her slap lands.
    std::function<void()> slapCallback;

    template <class V>
    void Reflect(V& v) {
        Character::Reflect(v);
    }

    ROLE GetRole() const override { return ROLE::GIRL; }
    void BeginGame() override;
    void TriggerHitOtherCharacter(Character* other) override;
    void TriggerHitDeadZone() override;
    void TriggerSlap() override;
    void TriggerDetected() override;
    void TriggerDead() override;
    void TriggerWin() override;
    bool CheckHitTarget(engine::GameObject* target) override;
    void SetState(STATE s) override;

    void OnSlapEnd() {
        if (slapCallback) slapCallback();
    }

  private:
    void ShowFace(int face);  // a CharacterTemplate::FaceID
    engine::Ref<HumanAnimationCatcher> catcher;
    engine::Ref<CharacterTemplate> characterHandler;
};

}  // namespace BoltfallGame
