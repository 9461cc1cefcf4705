#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/game/framework/BaseGame/Game.h"

namespace BoltfallGame {

class Character;
class GameItem;
class Pin;
class RopeItem;

// What a level item may ask of its level: the run state and item registry of the level loop, and
// the operations of the level controller. Items see their controller only through this interface,
// so the item code (mechanics, characters) and the controller (`Game`, which knows every kind of
// item it drives) both build on it without depending on each other.
class LevelController : public ::BaseGame::Game<LevelController, GameItem> {
  public:
    // Targets and characters.
    virtual void CheckTarget() = 0;
    // Moves a character's node under the level's characters parent (kept in world space).
    virtual void SetCharacterParent(engine::Transform* node) = 0;
    virtual int CharacterLayer() const = 0;
    virtual int GetTarget() const = 0;
    virtual int GetMaxTarget() const = 0;
    virtual const std::vector<engine::Ref<Character>>& GetCharacters() const = 0;
    virtual const std::vector<engine::Ref<Pin>>& GetPins() const = 0;

    // Pin relays.
    virtual void TriggerPinRunning() = 0;
    virtual void TriggerPinAction() = 0;
    virtual void TriggerUnlockedPins() = 0;
    virtual void TriggerLockedPins() = 0;
    virtual void DismissTutorial() = 0;

    // Ropes and the cutter.
    virtual void AddRopeItem(RopeItem* rope) = 0;
    virtual engine::GameObject* GetCutter() const = 0;
    virtual bool IsTouchDown() const = 0;

    // Effects.
    virtual void GenerateHitFXAt(const engine::Vec3& position) = 0;
    virtual void GenerateSmokeFXAt(const engine::Vec3& position) = 0;
    virtual void GenerateExplosionFXAt(const engine::Vec3& position) = 0;
    virtual void GenerateDeadFXAt(const engine::Vec3& position) = 0;

    // Pool set-up: each creates its pool once.
    virtual void InitializeDuckPool() = 0;
    virtual void InitializeFatGuyPool() = 0;
    virtual void InitializePoisonPool() = 0;
    virtual void InitializeSandwichPool() = 0;
    virtual void InitializeFootballPool() = 0;
    virtual void InitializeBoogerPool() = 0;
    virtual void InitializeExplosionPool() = 0;

    // Spawns and throws.
    virtual void SpawnDuckAt(const engine::Vec3& position, const engine::Quat& rotation, bool shouldLose) = 0;
    virtual void SpawnFatGuyAt(const engine::Vec3& position, const engine::Quat& rotation,
                               bool shouldLose) = 0;
    virtual void ThrowFootball(const engine::Vec3& position, const engine::Vec3& direction,
                               engine::GameObject* thrower) = 0;
    virtual void ThrowBooger(const engine::Vec3& position, const engine::Vec3& direction,
                             engine::GameObject* thrower) = 0;
    virtual void ThrowPoison(const engine::Vec3& position, const engine::Vec3& direction,
                             engine::GameObject* thrower) = 0;
    virtual void ThrowSandwich(const engine::Vec3& position, const engine::Vec3& direction,
                               engine::GameObject* thrower) = 0;
};

}  // namespace BoltfallGame

// The registry's inline passes call the item hooks; make the item base complete wherever the
// controller is.
#include "src/game/framework/GameItem.h"
