#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "src/core/SoundIDs.h"
#include "src/game/characters/Character.h"
#include "src/game/characters/HumanAnimationCatcher.h"

namespace BoltfallGame {

// A character that hunts every character weaker than itself: strength is the numeric role, and an
// animal beats any role lower than its own. Seeing prey it chases it (the prey panics and flees);
// touching prey it attacks, and the prey dies when the bite lands (the clip's AttackHitEvent). A
// dead animal dissolves and is removed.
//
// States (on top of Character's):
//   IDLE, WALK -> CHASING  on seeing prey
//   any live   -> ATTACK   on touching prey; ATTACK -> WALK (or IDLE when it stands) after ATTACK_TIMER
//   any        -> DEAD     dissolving over DISAPPEAR_TIMER, then removed
// An attack never holds the outcome lock: an animal killed mid-bite still dies.
//
// The model is drawn in parts: the dissolve reaches every renderer under `meshRenderer`'s object.
class Animal : public Character {
  public:
    static constexpr float DISAPPEAR_TIMER = 2.f;
    static constexpr float ATTACK_TIMER = 1.f;

    engine::Ref<engine::Renderer> meshRenderer;
    engine::TextureRef dissolveTexture;
    Zandor::ExSoundIDs ANIMAL_ROAR = Zandor::ExSoundIDs::EMPTY;

    template <class V>
    void Reflect(V& v) {
        Character::Reflect(v);
        v("meshRenderer", meshRenderer);
        v("dissolveTexture", dissolveTexture);
        v("ANIMAL_ROAR", ANIMAL_ROAR);
    }

    virtual bool CanBeatTarget(ROLE role) const {
        return static_cast<int>(role) < static_cast<int>(GetRole());
    }
    Character* GetTarget() const { return target.Get(); }

    void OnCreate() override;
    void BeginGame() override;
    void UpdateGame(float dt) override;
    void TriggerHitOtherCharacter(Character* other) override;
    void TriggerHitDeadZone() override;
    void TriggerDead() override;
    bool CheckHitTarget(engine::GameObject* targetObject) override;

    // The bite landed (animation event).
    void OnAttackHit();

  private:
    void PlayRoar() const;
    void SetDissolve(float amount);

    engine::Ref<HumanAnimationCatcher> catcher;
    std::vector<engine::MaterialRef> materials;
    engine::Ref<Character> target;
};

}  // namespace BoltfallGame
