/*
 * Loads a hazard scene, starts its run and answers questions about the outcome and the sounds
 * playing. The constructor steps one frame before BeginGame, since that frame resets the run
 * state. When no controller is found, the three state queries return false.
 */
#include "tests/game/hazards/HazardLevel.h"

#include "engine/core/SceneManager.h"
#include "tests/support/SilentSounds.h"
#include "tests/support/WaitFor.h"

namespace hazardtest {

using RunState = BaseGame::BaseGame::RunState;

HazardLevel::HazardLevel(const char* scene) : world(shipped.world()) {
    // Long enough to outlast every check of a test.
    sound = engine::test::AddSilentSoundSystem(world, 6000);
    EXPECT_NE(world.scenes().LoadScene(scene), nullptr) << scene;
    world.Step(1);
    game = world.FindObjectOfType<BoltfallGame::Game>();
    EXPECT_NE(game, nullptr);
    if (game) game->BeginGame(false);
}

bool HazardLevel::RunUntil(const std::function<bool()>& done) {
    return engine::test::StepUntil(world, done);
}

bool HazardLevel::Won() const {
    return game && game->GetRunState() == RunState::WIN;
}
bool HazardLevel::Lost() const {
    return game && game->GetRunState() == RunState::LOSE;
}
bool HazardLevel::Running() const {
    return game && game->GetRunState() == RunState::RUNNING;
}

int HazardLevel::Playing(Zandor::ExSoundIDs id) const {
    // Players are matched by clip name, so the name has to be built from the id just as the silent
    // sound table does it.
    const std::string name = engine::test::SilentClipName(static_cast<int>(id));
    int n = 0;
    for (const auto& player : sound->sfxPool)
        if (player && player->IsPlaying() && player->clip && player->clip->name() == name) ++n;
    return n;
}

}  // namespace hazardtest
