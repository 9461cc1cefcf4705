#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/SoundIDs.h"
#include "src/core/SoundSystem.h"
#include "src/game/framework/Game.h"
#include "tests/support/ShippedWorld.h"

namespace hazardtest {

// A hazard level of the shipped assets, driven as the game view drives it (first frame, then
// BeginGame, then whole frames of the engine loop), with a sound system whose table holds long
// silent clips, so that the effects and loops the items play can be counted.
class HazardLevel {
  public:
    explicit HazardLevel(const char* scene);

    // The component T on the scene object called `name`, active or not (a failure when none).
    template <class T>
    T* Find(const std::string& name) {
        for (T* t : world.FindObjectsOfType<T>(true))
            if (t->gameObject().name() == name) return t;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    // Steps until `done` holds; false when a generous wall-clock deadline passes first.
    bool RunUntil(const std::function<bool()>& done);
    void Run(int frames) { world.Step(frames); }
    bool Won() const;
    bool Lost() const;
    bool Running() const;
    // Effect players sounding the clip of `id` right now.
    int Playing(Zandor::ExSoundIDs id) const;

    engine::test::ShippedWorld shipped;
    engine::World& world;
    BoltfallGame::Game* game = nullptr;
    Zandor::SoundSystem* sound = nullptr;
};

}  // namespace hazardtest
