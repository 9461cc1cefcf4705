#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "src/game/characters/Character.h"
#include "src/game/characters/HumanAnimationCatcher.h"
#include "src/game/framework/LevelController.h"
#include "src/game/mechanics/DissolveEffect.h"

namespace BoltfallGame {

// What the opponents (role BAD_BOY) share: the dissolve of a dead opponent, the dead zone, the
// timers of the states that decide the level, the catch and the punch, and their sounds. Each
// opponent class decides what it does on seeing and touching the hero or a girl.
//
//   IDLE/WALK --sees or touches--> CHASING | ATTACK | GRAB | GIVE      (per class)
//   ATTACK    --attack timer-->  WALK/IDLE (target still up) | WIN      (refused under the lock)
//   GRAB      --FINISH_TIMER-->  level lost                            (grabbers only)
//   any       --death--> DEAD: whole for 1 s of `ticker`, dissolves over the next 1 s, Delete()
// A dead opponent under the outcome lock keeps its state: it gets the dead collider and the
// "Ghost" layer and cries out, but never dissolves.
class Opponent : public Character {
  public:
    static constexpr float FINISH_TIMER = 1.0f;
    static constexpr float DISAPPEAR_TIMER = 2.0f;

    engine::Ref<engine::Renderer> meshRenderer;   // the model; renderers below it dissolve too
    engine::TextureRef dissolveTexture;           // none: the shader's own noise
    engine::Ref<engine::Transform> dummyParents;  // where a caught girl's model rides (grabbers)
    engine::Ref<HumanAnimationCatcher> catcher;

    template <class V>
    void Reflect(V& v) {
        Character::Reflect(v);
        v("meshRenderer", meshRenderer);
        v("dissolveTexture", dissolveTexture);
        v("dummyParents", dummyParents);
        v("catcher", catcher);
    }

    ROLE GetRole() const override { return ROLE::BAD_BOY; }
    void BeginGame() override;
    void EndGame() override;
    void UpdateGame(float dt) override;
    void TriggerHitDeadZone() override;
    void TriggerDead() override;

    Character* GetTarget() const { return target.Get(); }
    engine::Vec3 GetThrowDirection() const { return throwDirection; }
    const DissolveEffect& Dissolve() const { return materials; }

  protected:
    void OnDestroy() override;

    virtual float AttackTimer() const = 0;
    // The level controller's pools this opponent throws from; called at begin while registered.
    virtual void SetUpPools() {}
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    // Whether GRAB loses the level after FINISH_TIMER.
    virtual bool HasGrabTimer() const { return true; }
    // The attack timer ran out: walk or idle on while the target stands, else celebrate.
    virtual void OnAttackEnd();
    virtual bool TargetStands() const;
    // Whether a failing catch is logged and loses the level, or only stops the catch.
    virtual bool CatchesFailures() const { return true; }

    // Whether a touch by `other` is ignored because this opponent is celebrating, attacking or dead,
    // or because `other` is tied.
    bool IgnoresTouch(const Character* other) const {
        return !other || state == STATE::WIN || state == STATE::ATTACK || state == STATE::DEAD ||
               other->IsTiedUp();
    }
    // The steps the classes combine. `full` adds the timer reset, the laugh and the aim.
    void Attack(Character& c, bool full);
    void Chase(Character& c, bool setTarget, bool laugh);
    void Grab(Character& c);
    // Throws with the level controller's `thrower` from `deadFXPoint` along `throwDirection`.
    void Throw(void (LevelController::*thrower)(const engine::Vec3&, const engine::Vec3&,
                                                engine::GameObject*));
    // Animation events.
    void OnCatchedEvent();
    void OnPunchedHitEvent();

    void PlayLaugh();
    void PlayHurt();

    engine::Ref<Character> target;
    engine::Vec3 throwDirection{1, 0, 0};
    DissolveEffect materials;

  private:
    void Catch();
};

}  // namespace BoltfallGame
