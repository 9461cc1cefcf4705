#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class SceneOperation;
}

namespace BoltfallGame {

class Game;

enum class DemoAction : std::int32_t { HIT = 0, SMOKE = 1, EXPLOSION = 2, STROKE = 3, CALL = 4 };
ENGINE_ENUM_NAMES(DemoAction, {"HIT", DemoAction::HIT}, {"SMOKE", DemoAction::SMOKE},
                  {"EXPLOSION", DemoAction::EXPLOSION}, {"STROKE", DemoAction::STROKE},
                  {"CALL", DemoAction::CALL})

// One scripted action, `time` seconds after the run began: an effect at `position`, or a pointer
// stroke from `position` to `to` (world units) over `duration` seconds with `pointer` (touch ids
// from 0, the mouse -1), fed to pointer input as screen samples so that it takes the real path
// through the hit test and the bound handlers; or the bound `calls` (CALL: for operations that
// levels bind to events, such as a label's count, in a host that sits in the level's own scene).
struct DemoStep {
    float time = 0;
    DemoAction action = DemoAction::HIT;
    engine::Vec2 position{0, 0};
    engine::Vec2 to{0, 0};
    float duration = 0.3f;
    int pointer = 0;
    engine::CallbackList calls;

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("action", action);
        v("position", position);
        v("to", to);
        v("duration", duration);
        v("pointer", pointer);
        v("calls", calls);
    }
};

// Stands in for the game view in demo and preview scenes: loads `level` additively (when set),
// begins the run of the level's controller once the controller has had its first frame, and
// then plays `script`. With an empty script it simply hosts the level, so that a level can be
// played on its own.
class LevelDemoHost : public engine::Component {
  public:
    std::string level;
    std::vector<DemoStep> script;

    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("script", script);
    }

    Game* GetHostedGame() const { return game_.Get(); }
    float RunTime() const { return runTime_; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Run(const DemoStep& step);
    void Feed(const DemoStep& step, float t, bool last);
    engine::Vec2 ToScreen(const engine::Vec2& world) const;

    std::shared_ptr<engine::SceneOperation> load_;
    engine::Ref<Game> game_;
    bool begun_ = false;
    float runTime_ = 0;
    std::vector<bool> started_, finished_;
};

}  // namespace BoltfallGame
