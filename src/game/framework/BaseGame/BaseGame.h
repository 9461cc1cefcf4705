#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace BaseGame {

// The level controller's skeleton: the run state and the gate between the engine's frame hooks and
// the level's own passes. The passes run only while the run is on, so nothing in a level moves
// before the host has begun it or after the outcome is decided.
class BaseGame : public engine::Component {
  public:
    // WIN and LOSE are 0 and 1 so that "the run has ended" is one unsigned comparison.
    enum class RunState : std::int32_t { IDLE = -2, RUNNING = -1, WIN = 0, LOSE = 1 };

    float GetDeltaTime() const { return deltaTime; }
    // The host that runs this level; the level itself never reads it.
    void SetGameView(engine::Ref<engine::Component> host) { gameView = std::move(host); }
    void SetDialogAction(std::function<void(const std::string&)> action) {
        dialogTriggerAction = std::move(action);
    }
    RunState GetRunState() const { return runState; }

    virtual void ToggleInternalHUD(bool isVisible) {}
    virtual void BeginGame(bool isRefresh);
    virtual void EndGame(bool isRefresh) {}
    virtual void UpdateGame(float dt) {}
    virtual void FixedUpdateGame(float dt) {}
    virtual void LateUpdateGame(float dt) {}
    virtual void Cleanup() {}

    bool HasEnd() const { return static_cast<std::uint32_t>(runState) < 2u; }
    bool HasWon() const { return runState == RunState::WIN; }
    bool HasLost() const { return runState == RunState::LOSE; }

    // The first outcome of a run stands; outside a run (idle, or already decided) both are ignored.
    void SetWin() { Decide(RunState::WIN); }
    void SetLose() { Decide(RunState::LOSE); }

    // Engine hooks. Final: subclasses take part through the virtual passes above.
    void OnStart() override;
    void OnUpdate() final;
    void OnFixedUpdate() final;
    void OnLateUpdate() final;

  protected:
    float deltaTime = 0;
    engine::Ref<engine::Component> gameView;
    // Starts IDLE rather than at the enumeration's zero (WIN), so that a host polling before the
    // controller's first frame does not read an outcome.
    RunState runState = RunState::IDLE;
    std::function<void(const std::string&)> dialogTriggerAction;

  private:
    void Decide(RunState outcome);
};

}  // namespace BaseGame
