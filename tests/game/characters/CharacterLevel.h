#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/Game.h"

namespace chartest {

// A character level of the shipped assets, driven as the game view drives it: first frame, then
// BeginGame, then whole frames of the engine loop.
class CharacterLevel {
  public:
    explicit CharacterLevel(const char* scene);

    // The character on the scene object called `name` (a failure when there is none).
    BoltfallGame::Character* Find(const std::string& name);
    // Steps until `done` holds; false when a generous deadline passes first.
    bool RunUntil(const std::function<bool()>& done);
    void Run(int frames) { world.Step(frames); }
    bool Won() const;
    bool Lost() const;

    engine::World world;
    BoltfallGame::Game* game = nullptr;
};

}  // namespace chartest
