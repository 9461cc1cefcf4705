#include "src/game/framework/BaseGame/BaseGame.h"

#include "engine/core/Clock.h"

namespace BaseGame {

void BaseGame::BeginGame(bool isRefresh) {
    deltaTime = engine::Time::deltaTime();
}

void BaseGame::OnStart() {
    // Unconditional: the host begins the run only after this first frame.
    runState = RunState::IDLE;
}

void BaseGame::OnUpdate() {
    deltaTime = engine::Time::deltaTime();
    if (runState == RunState::RUNNING) UpdateGame(deltaTime);
}

void BaseGame::OnFixedUpdate() {
    // Inside a fixed step the clock reads the fixed interval; it is not stored.
    if (runState == RunState::RUNNING) FixedUpdateGame(engine::Time::fixedDeltaTime());
}

void BaseGame::OnLateUpdate() {
    if (runState == RunState::RUNNING) LateUpdateGame(engine::Time::deltaTime());
}

void BaseGame::Decide(RunState outcome) {
    if (runState != RunState::RUNNING) return;
    runState = outcome;
    Cleanup();
}

}  // namespace BaseGame
