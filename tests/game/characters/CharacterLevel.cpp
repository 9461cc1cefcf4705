/*
 * Brings one character scene to the point where a test can take over. The constructor loads it,
 * steps one frame and then begins the game it finds. After that the tests step the world until a
 * condition holds and read the result from the run state.
 */
#include "tests/game/characters/CharacterLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/WaitFor.h"

namespace chartest {

using RunState = BaseGame::BaseGame::RunState;

namespace {
engine::World::Options ShippedAssets() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    return o;
}
}  // namespace

CharacterLevel::CharacterLevel(const char* scene) : world(ShippedAssets()) {
    engine::Log::SetEcho(false);
    EXPECT_NE(world.scenes().LoadScene(scene), nullptr) << scene;
    world.Step(1);
    game = world.FindObjectOfType<BoltfallGame::Game>();
    EXPECT_NE(game, nullptr);
    // EXPECT_NE lets the constructor go on, so game can be null; Won and Lost then return false.
    if (game) game->BeginGame(false);
}

BoltfallGame::Character* CharacterLevel::Find(const std::string& name) {
    for (BoltfallGame::Character* c : world.FindObjectsOfType<BoltfallGame::Character>(true))
        if (c->gameObject().name() == name) return c;
    // Null still comes back, so callers have to check it.
    ADD_FAILURE() << "no character " << name;
    return nullptr;
}

bool CharacterLevel::RunUntil(const std::function<bool()>& done) {
    return engine::test::StepUntil(world, done);
}

bool CharacterLevel::Won() const {
    return game && game->GetRunState() == RunState::WIN;
}
bool CharacterLevel::Lost() const {
    return game && game->GetRunState() == RunState::LOSE;
}

}  // namespace chartest
