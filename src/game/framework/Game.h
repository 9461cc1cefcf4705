#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "src/game/framework/GameItem.h"
#include "src/game/framework/LevelController.h"
#include "src/game/framework/SceneObjectPool.h"

#include "engine/input/PointerEventData.h"

namespace engine {
class TrailRenderer;
}

namespace BoltfallGame {

class Character;
class Pin;
class RopeItem;
class HandTutorialPath;
class ParticleSystemLifeCheck;

// The level controller: the run state and item registry of the level loop, and the level's
// switchboard. It counts the targets (girls) to reach, relays pin events to the characters and
// pins, pools the short-lived effects, projectiles and transformation figures (all children of its
// node), runs the rope cutter and dismisses the tutorial hand once the player acts.
class Game : public LevelController {
  public:
    using Base = LevelController;

    engine::Ref<engine::Transform> charactersParent;
    engine::Ref<engine::Transform> pinsParent;
    engine::TemplateRef deadFXTemplate;  // no death effect is shown
    engine::TemplateRef hitFXTemplate;
    engine::TemplateRef smokeFXTemplate;
    engine::TemplateRef explosionFXTemplate;
    engine::TemplateRef duckTemplate;
    engine::TemplateRef fatGuyTemplate;
    engine::TemplateRef cutterObj;
    engine::TemplateRef poisonTemplate;
    engine::TemplateRef sandwichTemplate;
    engine::TemplateRef footballTemplate;
    engine::TemplateRef boogerTemplate;
    engine::Ref<HandTutorialPath> tutorial;  // optional

    template <class V>
    void Reflect(V& v) {
        Base::Reflect(v);
        v("charactersParent", charactersParent);
        v("pinsParent", pinsParent);
        v("deadFXTemplate", deadFXTemplate);
        v("hitFXTemplate", hitFXTemplate);
        v("smokeFXTemplate", smokeFXTemplate);
        v("explosionFXTemplate", explosionFXTemplate);
        v("duckTemplate", duckTemplate);
        v("fatGuyTemplate", fatGuyTemplate);
        v("cutterObj", cutterObj);
        v("poisonTemplate", poisonTemplate);
        v("sandwichTemplate", sandwichTemplate);
        v("footballTemplate", footballTemplate);
        v("boogerTemplate", boogerTemplate);
        v("tutorial", tutorial);
    }

    Game();
    ~Game() override;

    // Level loop.
    void BeginGame(bool isRefresh) override;
    void EndGame(bool isRefresh) override;

    // Targets and characters.
    void CheckTarget() override;
    void SetCharacterParent(engine::Transform* node) override;
    int CharacterLayer() const override { return characterLayer; }
    int GetTarget() const override { return target; }
    int GetMaxTarget() const override { return maxTarget; }
    const std::vector<engine::Ref<Character>>& GetCharacters() const override { return characters; }
    const std::vector<engine::Ref<Pin>>& GetPins() const override { return pins; }

    // Pin relays.
    void TriggerPinRunning() override;
    void TriggerPinAction() override;
    void TriggerUnlockedPins() override;
    void TriggerLockedPins() override;
    void DismissTutorial() override;

    // Ropes and the cutter. The pointer handlers are bound in level data to the press, drag and
    // release events of the level's input surface; only the first touch and the mouse cut.
    void AddRopeItem(RopeItem* rope) override;
    // nullptr (a binding that passes anything but a pointer event) is ignored.
    void OnPointerDown(engine::PointerEventData* data);
    void OnDrag(engine::PointerEventData* data);
    void OnPointerUp(engine::PointerEventData* data);
    // What the handlers do, by pointer id and the world position of the pointer's hit.
    void PointerDown(int pointerId, const engine::Vec3& worldPosition);
    void PointerDrag(int pointerId, const engine::Vec3& worldPosition);
    void PointerUp(int pointerId);
    engine::GameObject* GetCutter() const override { return cutterObject_.Get(); }
    bool IsTouchDown() const override { return isTouchDown; }

    // Effects.
    void GenerateHitFXAt(const engine::Vec3& position) override;
    void GenerateSmokeFXAt(const engine::Vec3& position) override;
    void GenerateExplosionFXAt(const engine::Vec3& position) override;
    void GenerateDeadFXAt(const engine::Vec3& position) override {}

    // Pool set-up: each creates its pool once.
    void InitializeDuckPool() override;
    void InitializeFatGuyPool() override;
    void InitializePoisonPool() override;
    void InitializeSandwichPool() override;
    void InitializeFootballPool() override;
    void InitializeBoogerPool() override;
    void InitializeExplosionPool() override;

    // Spawns and throws.
    void SpawnDuckAt(const engine::Vec3& position, const engine::Quat& rotation, bool shouldLose) override;
    void SpawnFatGuyAt(const engine::Vec3& position, const engine::Quat& rotation, bool shouldLose) override;
    void ThrowFootball(const engine::Vec3& position, const engine::Vec3& direction,
                       engine::GameObject* thrower) override;
    void ThrowBooger(const engine::Vec3& position, const engine::Vec3& direction,
                     engine::GameObject* thrower) override;
    void ThrowPoison(const engine::Vec3& position, const engine::Vec3& direction,
                     engine::GameObject* thrower) override;
    void ThrowSandwich(const engine::Vec3& position, const engine::Vec3& direction,
                       engine::GameObject* thrower) override;

    // The pools, for inspection; null until set up.
    enum class PoolId { DUCK, FAT_GUY, HIT_FX, POISON, SANDWICH, FOOTBALL, BOOGER, EXPLOSION, SMOKE_FX };
    const SceneObjectPool* GetPool(PoolId id) const;

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    using Callback = void (Game::*)(engine::GameObject&);
    struct PoolSlot;
    PoolSlot Slot(PoolId id);
    SceneObjectPool* EnsurePool(PoolId id);
    void InitializePool(PoolId id);
    void PlayEffect(PoolId id, const engine::Vec3& position, Callback onEnd);
    void SpawnSubChar(PoolId id, const engine::Vec3& position, const engine::Quat& rotation, bool lose,
                      Callback onEnd);
    template <class B>
    void Throw(PoolId id, const engine::Vec3& position, const engine::Vec3& direction,
               engine::GameObject* thrower, Callback onEnd);
    std::function<void(engine::GameObject&)> Bind(Callback onEnd);
    void ReturnTo(PoolId id, engine::GameObject& object);
    void CreateCutter();
    void MoveCutter(const engine::Vec3& to);

    void OnHitFXStopped(engine::GameObject& o) { ReturnTo(PoolId::HIT_FX, o); }
    void OnSmokeFXStopped(engine::GameObject& o) { ReturnTo(PoolId::SMOKE_FX, o); }
    void OnExplosionStopped(engine::GameObject& o) { ReturnTo(PoolId::EXPLOSION, o); }
    void OnDuckDisabled(engine::GameObject& o);
    void OnFatGuyDisabled(engine::GameObject& o);
    void OnFootballDeactive(engine::GameObject& o) { ReturnTo(PoolId::FOOTBALL, o); }
    void OnBoogerDeactive(engine::GameObject& o) { ReturnTo(PoolId::BOOGER, o); }
    void OnPoisonDeactive(engine::GameObject& o) { ReturnTo(PoolId::POISON, o); }
    void OnSandwichDeactive(engine::GameObject& o) { ReturnTo(PoolId::SANDWICH, o); }

    std::unique_ptr<SceneObjectPool> duckPool, fatGuyPool, hitFXPool, poisonPool, sandwichPool, footballPool,
        boogerPool, explosionPool, smokeFXPool;
    std::vector<engine::Ref<Character>> characters;
    std::vector<engine::Ref<Pin>> pins;
    int target = 0;
    int maxTarget = 0;
    int characterLayer = -1;
    bool isTouchDown = false;
    engine::Ref<engine::TrailRenderer> cutter;
    engine::Ref<engine::GameObject> cutterObject_;
    std::vector<engine::Ref<RopeItem>> ropesItem;
    bool shouldLose = false;
};

}  // namespace BoltfallGame
