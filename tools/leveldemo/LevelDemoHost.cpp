/*
 * Drives a level through its controller from a script, on a clock that starts with the run.
 * OnStart asks for the level; OnUpdate waits until the load is done and the controller has
 * started, begins the run, and from the next update on adds up the time and plays the steps that
 * are due. Run fires a step once, and Feed then carries a stroke on over later updates until its
 * release. started_ and finished_ are indexed like script, so script must keep its size after
 * OnCreate.
 */
#include "tools/leveldemo/LevelDemoHost.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "src/game/framework/Game.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(LevelDemoHost, "LevelDemoHost");

void LevelDemoHost::OnCreate() {
    started_.assign(script.size(), false);
    finished_.assign(script.size(), false);
    // The host is made with its scene, before any frame walks the system list, so pointer input
    // can be installed here for scripts that stroke.
    const bool strokes = std::any_of(script.begin(), script.end(),
                                     [](const DemoStep& s) { return s.action == DemoAction::STROKE; });
    if (strokes) world().GetOrAddSystem<engine::InputSystem>();
}

void LevelDemoHost::OnStart() {
    if (level.empty()) return;
    load_ = world().scenes().LoadSceneAsync(level, engine::LoadSceneMode::Additive);
    if (!load_) engine::Log::Error("LevelDemoHost: level '" + level + "' cannot be loaded");
}

void LevelDemoHost::OnUpdate() {
    if (!begun_) {
        // With no level set load_ stays null, and the wait is only for a controller to be found in
        // the world.
        if (load_ && !load_->IsDone()) return;
        if (load_ && load_->failed()) {
            engine::Log::Error("LevelDemoHost: level '" + level + "' failed to load");
            load_.reset();
            SetEnabled(false);
            return;
        }
        if (!game_) game_ = world().FindObjectOfType<Game>();
        // As the game view does: the run begins after the controller's first frame.
        if (!game_ || !game_->WasStarted()) return;
        game_->BeginGame(false);
        begun_ = true;
        // The clock stays at 0 in this update, so even a step with time 0 runs in the next one at
        // the earliest.
        return;
    }
    runTime_ += engine::Time::deltaTime();
    for (std::size_t i = 0; i < script.size(); ++i) {
        const DemoStep& s = script[i];
        if (finished_[i] || runTime_ < s.time) continue;
        if (!started_[i]) {
            started_[i] = true;
            Run(s);
            // Effects and calls are over after one Run; a stroke stays open so that later updates
            // can feed it.
            if (s.action != DemoAction::STROKE) finished_[i] = true;
            continue;
        }
        // A stroke from time 1 with duration 0.3 has t = 0.5 at run time 1.15. A duration of 0
        // gives 1 at once, so the stroke ends on its first feed.
        const float t = s.duration > 0 ? std::min(1.f, (runTime_ - s.time) / s.duration) : 1.f;
        Feed(s, t, t >= 1);
        if (t >= 1) finished_[i] = true;
    }
}

void LevelDemoHost::Run(const DemoStep& s) {
    Game* g = game_.Get();
    if (!g) return;
    const engine::Vec3 at(s.position, 0);
    switch (s.action) {
        case DemoAction::HIT:
            g->GenerateHitFXAt(at);
            break;
        case DemoAction::SMOKE:
            g->GenerateSmokeFXAt(at);
            break;
        case DemoAction::EXPLOSION:
            g->InitializeExplosionPool();
            g->GenerateExplosionFXAt(at);
            break;
        case DemoAction::STROKE:
            if (auto* input = world().GetSystem<engine::InputSystem>())
                input->Press(s.pointer, ToScreen(s.position));
            break;
        case DemoAction::CALL:
            s.calls.Invoke();
            break;
    }
}

void LevelDemoHost::Feed(const DemoStep& s, float t, bool last) {
    auto* input = world().GetSystem<engine::InputSystem>();
    if (!input) return;
    // Eased, as a finger slows down at the end of a swipe.
    const float e = t * (2 - t);
    // Halfway through the time, e is 0.75, so three quarters of the way is done; at t = 1 it is
    // exactly 1 and the stroke ends on `to`.
    input->Move(s.pointer, ToScreen(s.position + (s.to - s.position) * e));
    // The release follows the move, so the pointer is already at the end point when it lifts.
    if (last) input->Release(s.pointer);
}

engine::Vec2 LevelDemoHost::ToScreen(const engine::Vec2& p) const {
    // The main camera maps the point when there is one, else the input system's default view; with
    // neither, the point comes back unchanged.
    if (const engine::Camera* cam = engine::Camera::main())
        return cam->WorldToScreenPoint(engine::Vec3(p, 0));
    auto* input = world().GetSystem<engine::InputSystem>();
    return input ? input->defaultView().WorldToScreenPoint(p) : p;
}

}  // namespace BoltfallGame
