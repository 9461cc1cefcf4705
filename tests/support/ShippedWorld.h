#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "tests/storage/TempDir.h"

namespace engine::test {

// A world on the shipped assets folder (the build tree's copy) whose preference store lives in a
// fresh folder of its own, removed afterwards: for tests of shipped scenes that read or write
// preferences (the shop catalogue does).
class ShippedWorld {
  public:
    ShippedWorld() {
        Log::SetEcho(false);
        Paths::SetPersistentDataPath(dir_.path().string());
        World::Options o;
        o.assetsDir = BOLTFALL_ASSETS_DIR;
        world_ = std::make_unique<World>(o);
    }
    ~ShippedWorld() {
        world_.reset();
        Preferences::CloseDefault();
        Paths::SetPersistentDataPath("");
        Log::SetEcho(true);
    }
    ShippedWorld(const ShippedWorld&) = delete;
    ShippedWorld& operator=(const ShippedWorld&) = delete;

    World& world() { return *world_; }

  private:
    TempDir dir_;
    std::unique_ptr<World> world_;
};

}  // namespace engine::test
