#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
struct Image;
class World;
class Component;
class InputSystem;
}  // namespace engine

namespace BoltfallGame {
class Game;
}

namespace leveltool {

enum class Outcome { WIN, LOSE, UNDECIDED };
const char* OutcomeName(Outcome o);

// One thing the player can do in a level, found in the level itself.
struct Action {
    enum class Kind { PIN, ROPE, MIRROR };
    Kind kind = Kind::PIN;
    std::string name;  // what `--do` and the order files call it
    engine::Ref<engine::Component> item;
    float stop = 0;   // a mirror: where along its track the plate goes (-1 .. 1 of its length)
    int maxUses = 1;  // an elevator pin may be pulled back once it has turned round
};

// The actions of the level loaded in `world`, in a fixed order: pins, ropes, mirror stops.
std::vector<Action> FindActions(engine::World& world);
// Whether the action would do anything now: a pin that is free (not locked, not out), a rope
// not yet cut, a mirror not already at that stop.
bool CanDo(const Action& action);
// The swipe that performs the action, in world units: a press at `from`, a drag to `to`, a
// release. False when the action's item is gone.
bool GestureOf(const Action& action, engine::Vec3& from, engine::Vec3& to);

// One level scene played headless, as the game view plays it: loaded alone, its controller's run
// begun after its first frame, the player's actions fed through pointer input in screen pixels,
// so they reach the pins, mirrors and the rope cutter through their bound handlers. Frames are the
// fixed headless interval and the one generator is seeded, so a session is repeatable: the same
// level and actions give the same frames.
//
// Phases of an action: Perform (the gesture, a few frames) -> Settle (until nothing but walking
// characters moves, the level is decided, or a cap) -> the next action.
class LevelSession {
  public:
    LevelSession();
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Loads `scene` (a name of the build list, "Boltfall_3", or an asset path) from the assets
    // folder and begins its run. False and *error when it cannot.
    bool Load(const std::string& assetsDir, const std::string& scene, std::string* error, int width = 540,
              int height = 960);
    // The scene's asset path ("Scenes/Levels/Boltfall_3"), known after Load.
    const std::string& scenePath() const { return scenePath_; }

    const std::vector<Action>& actions() const { return actions_; }
    // Index of the action called `name`, or -1.
    int Find(const std::string& name) const;
    bool CanDo(int action) const;
    // Plays the gesture of the action (a few frames).
    void Perform(int action);
    // Steps until the scene has settled or the level is decided, at most `capSeconds`.
    void Settle(float capSeconds = 6);
    // Steps until the level is decided, or `seconds` have passed, or everything stands still
    // (nothing moves, nobody walks) for a second, after which nothing more can happen.
    void RunOut(float seconds);
    // Steps until the run time reaches `seconds` (or the level is decided).
    void RunUntil(double seconds);
    void Step(int frames = 1);

    bool Decided() const;
    Outcome outcome() const;
    double time() const { return runTime_; }
    // The pins' and figures' states in words ("Gate DONE, Hero WALK, ...").
    std::string Describe() const;
    // The settled state: body poses on a grid, pin and character states, run state.
    std::uint64_t StateHash() const;

    // Writes what the screen shows now, or gives it as a picture.
    bool Screenshot(const std::string& png);
    bool Picture(engine::Image& out);
    engine::World& world() { return *world_; }
    BoltfallGame::Game* game() const;

  private:
    bool Quiet() const;
    bool StandingStill() const;
    engine::Vec2 Screen(const engine::Vec3& p) const;
    void Drag(const engine::Vec3& from, const engine::Vec3& to, int pointer);

    std::unique_ptr<engine::World> world_;
    engine::InputSystem* input_ = nullptr;
    engine::Ref<BoltfallGame::Game> game_;
    std::vector<Action> actions_;
    std::string scenePath_;
    double runTime_ = 0;
};

}  // namespace leveltool
