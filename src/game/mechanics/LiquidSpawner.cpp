/*
 * Runs the release as a routine started from OnStart: it waits a frame at a time until `game` is
 * set, then creates the drops and ties each one's death event to OnItemDead. Deaths, not releases,
 * decide when the sound ends. PlaySound and StopSound share `soundOn_`, so OnDestroy can call
 * StopSound at any stage, before the release begins or after the last death.
 */
#include "src/game/mechanics/LiquidSpawner.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/core/Logger.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame::Water2D {

ENGINE_REGISTER_COMPONENT(LiquidSpawner, "LiquidSpawner");

namespace {
constexpr const char* kTag = "[LiquidSpawner]";
}

void LiquidSpawner::OnStart() {
    GameItem::OnStart();
    StartRoutine(Release());
}

void LiquidSpawner::OnDestroy() {
    StopSound();
    GameItem::OnDestroy();
}

engine::Routine LiquidSpawner::Release() {
    while (!game)
        co_await engine::NextFrame{};
    if (!dropTemplate) {
        Zandor::Logger::Error("no drop template on " + gameObject().name(), kTag, &gameObject());
        co_return;
    }
    // With no drops no death would ever arrive to stop the sound, so leave before starting it.
    if (DropCount <= 0) co_return;
    PlaySound();
    bool reportedMissingDrop = false;
    for (int i = 0; i < DropCount; ++i) {
        if (!game) co_return;  // the controller went with its scene
        engine::GameObject* object = world().Instantiate(*dropTemplate, &transform(), false);
        if (object) {
            ++released_;
            if (spawnJitter > 0) {
                engine::Transform& t = object->transform();
                t.SetLocalPosition(t.localPosition() +
                                   engine::Vec3(world().random().Range(-spawnJitter, spawnJitter), 0, 0));
            }
            if (auto* drop = object->GetComponent<DropItem>()) {
                game->AddObject(drop);
                // The event holds a checked reference instead of a plain `this`, since a drop may
                // report after its spawner is gone.
                drop->itemDeadEvent = [spawner = engine::Ref<LiquidSpawner>(this)] {
                    if (spawner) spawner->OnItemDead();
                };
            } else if (!reportedMissingDrop) {
                // Such drops never report their end, so the sound would play on for ever.
                Zandor::Logger::Error("the drop template of " + gameObject().name() + " has no DropItem",
                                      kTag, &gameObject());
                reportedMissingDrop = true;
            }
            if (auto* body = object->GetComponent<engine::Rigidbody2D>()) body->AddForce(Direction);
        }
        co_await engine::NextFrame{};
    }
}

void LiquidSpawner::OnItemDead() {
    ++itemDeadCount;
    // With a DropCount of 50, deaths 1 to 49 return here and the 50th goes on to end the sound.
    if (itemDeadCount < DropCount) return;
    if (dropType == DROP_TYPE::PAPER) SetLose();  // all paper is gone; ignored once the run has ended
    StopSound();
}

void LiquidSpawner::PlaySound() {
    if (soundOn_ || dropType == DROP_TYPE::PAPER) return;  // paper makes no sound
    auto* sound = Zandor::SoundSystem::Instance();
    if (!sound) return;
    // Set only once a sound system is found; without one the flag stays false and StopSound has
    // nothing to undo.
    soundOn_ = true;
    switch (dropType) {
        case DROP_TYPE::WATER:
            sound->PlaySingleWaterSFX();
            break;
        case DROP_TYPE::LAVA:
            sound->PlaySingleLavaSFX();
            break;
        case DROP_TYPE::GAS:
            sound->PlaySingleGasAmb();
            break;
        case DROP_TYPE::PAPER:
            break;
    }
}

void LiquidSpawner::StopSound() {
    if (!soundOn_) return;
    // Cleared before the early returns below, so a second call does nothing. This matters most for
    // gas, whose stops are counted: a repeated stop would use up another spawner's share.
    soundOn_ = false;
    // During shutdown the sound system may already be gone.
    if (Zandor::SoundSystem::IsDestroy()) return;
    auto* sound = Zandor::SoundSystem::Instance();
    if (!sound) return;
    switch (dropType) {
        case DROP_TYPE::WATER:
            sound->ForceStopWaterSFX();
            break;
        case DROP_TYPE::LAVA:
            sound->ForceStopLavaSFX();
            break;
        case DROP_TYPE::GAS:
            sound->StopSingleGas();
            break;
        case DROP_TYPE::PAPER:
            break;
    }
}

}  // namespace BoltfallGame::Water2D
