/*
 * Runs a liquid scene in a world of its own and keeps count of how its drops end. The constructor
 * sets up storage and silent sounds, loads the scene, steps one frame and, if asked, begins the
 * run. From then on Run and RunUntil step the world and call Record after each step, which hooks
 * into the end report of every new drop. Tests should step through these two, since a drop that is
 * released and ends during direct steps of the world is missing from the counts.
 */
#include "tests/game/mechanics/LiquidLevel.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "src/game/framework/SceneObjectPool.h"
#include "tests/support/SilentSounds.h"
#include "tests/support/WaitFor.h"

namespace liquidtest {

namespace {
engine::World::Options ShippedAssets() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    return o;
}
}  // namespace

LiquidLevel::LiquidLevel(const char* scene, bool begin) : world(ShippedAssets()) {
    engine::Log::SetEcho(false);
    engine::Paths::SetPersistentDataPath(dir.path().string());
    sound = engine::test::AddSilentSoundSystem(world, 600);

    EXPECT_NE(world.scenes().LoadScene(scene), nullptr) << scene;
    world.Step(1);
    game = world.FindObjectOfType<BoltfallGame::Game>();
    EXPECT_NE(game, nullptr);
    // Without begin, a test can still change the spawners before it starts the run itself.
    if (begin && game) game->BeginGame(false);
}

LiquidLevel::~LiquidLevel() {
    // This body runs before the members are destroyed, so the preferences are closed while their
    // temporary directory still exists.
    engine::Preferences::CloseDefault();
    engine::Paths::SetPersistentDataPath("");
}

LiquidSpawner* LiquidLevel::Spawner(const std::string& name) {
    for (LiquidSpawner* s : world.FindObjectsOfType<LiquidSpawner>(true))
        if (s->gameObject().name() == name) return s;
    ADD_FAILURE() << "no spawner " << name;
    return nullptr;
}

std::vector<DropItem*> LiquidLevel::Drops(DROP_TYPE type) {
    std::vector<DropItem*> out;
    for (DropItem* d : world.FindObjectsOfType<DropItem>())
        if (d->dropType == type && !d->IsDeleted()) out.push_back(d);
    return out;
}

// Only spawners still in the level are asked, so a destroyed one holds nothing up and a level
// without spawners is done at once.
bool LiquidLevel::AllSpawnersDone() {
    for (LiquidSpawner* s : world.FindObjectsOfType<LiquidSpawner>())
        if (s->GetItemDeadCount() < s->DropCount) return false;
    return true;
}

void LiquidLevel::Record() {
    // A drop is released during a frame and can end no earlier than the next one, so wrapping the
    // reports of new drops after every frame sees every end.
    for (DropItem* d : world.FindObjectsOfType<DropItem>()) {
        // The name carries the mark that a drop is already wrapped. A second wrapping would count
        // its end twice.
        if (d->gameObject().name().ends_with("(watched)")) continue;
        d->gameObject().SetName(d->gameObject().name() + " (watched)");
        auto report = std::move(d->itemDeadEvent);
        d->itemDeadEvent = [this, d, report = std::move(report)] {
            ++(d->IsBurned() ? burned : lost)[d->dropType];
            if (report) report();
        };
    }
    if (game)
        if (const auto* smoke = game->GetPool(BoltfallGame::Game::PoolId::SMOKE_FX))
            smokeSeen = std::max(smokeSeen, static_cast<int>(smoke->ActiveCount()));
}

bool LiquidLevel::RunUntil(const std::function<bool()>& done) {
    Record();
    return engine::test::WaitUntil(
        done,
        [&] {
            world.Step();
            Record();
        },
        std::chrono::seconds(120));
}

void LiquidLevel::Run(int frames) {
    Record();
    for (int i = 0; i < frames; ++i) {
        world.Step();
        Record();
    }
}

}  // namespace liquidtest
