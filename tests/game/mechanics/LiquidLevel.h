#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "src/core/SoundSystem.h"
#include "src/game/framework/Game.h"
#include "src/game/mechanics/DropItem.h"
#include "src/game/mechanics/LiquidSpawner.h"
#include "tests/storage/TempDir.h"

namespace liquidtest {

using BoltfallGame::Water2D::DROP_TYPE;
using BoltfallGame::Water2D::DropItem;
using BoltfallGame::Water2D::LiquidSpawner;

// A liquid level of the shipped assets, driven as the game view drives it (first frame, then
// BeginGame), with a sound system whose table holds long silent clips, so that the shared liquid
// sounds can be seen playing and stopping.
class LiquidLevel {
  public:
    explicit LiquidLevel(const char* scene, bool begin = true);
    ~LiquidLevel();

    LiquidSpawner* Spawner(const std::string& name);
    std::vector<DropItem*> Drops(DROP_TYPE type);
    // Every spawner of the level has had all its drops report their end.
    bool AllSpawnersDone();
    // Steps until `done` holds (false when a generous wall-clock deadline passes first). Drops
    // released on the way have their end reports recorded (see burned and lost).
    bool RunUntil(const std::function<bool()>& done);
    // Steps `frames` frames, recording as RunUntil does.
    void Run(int frames);

    bool WaterSounds() const { return sound->waterSource && sound->waterSource->IsPlaying(); }
    bool LavaSounds() const { return sound->lavaSource && sound->lavaSource->IsPlaying(); }
    bool GasSounds() const { return sound->gasSource && sound->gasSource->IsPlaying(); }

    TempDir dir;
    engine::World world;
    BoltfallGame::Game* game = nullptr;
    Zandor::SoundSystem* sound = nullptr;
    std::map<DROP_TYPE, int> burned, lost;  // end reports by kind
    int smokeSeen = 0;                      // most smoke effects playing at once

  private:
    void Record();
};

}  // namespace liquidtest
