/*
 * Drives one level through simulated pointer input and reports how it stands. Load builds the
 * world, starts the run and collects the actions once; their indices are what Perform and CanDo
 * take from then on, so Load has to succeed before the stepping and query methods are used.
 * Perform turns an action into a world-space swipe and Drag feeds it to the input system frame by
 * frame. Settle, RunOut and RunUntil then step the world under different stopping rules, sharing
 * the run clock and the check for a decided level. Describe and StateHash read the resulting state
 * without advancing it.
 */
#include "tools/level/LevelSession.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/Game.h"
#include "src/game/mechanics/MirrorPin.h"
#include "src/game/mechanics/Pin.h"
#include "src/game/mechanics/RopeItem.h"

namespace leveltool {

using BoltfallGame::Character;
using BoltfallGame::MirrorPin;
using BoltfallGame::Pin;
using BoltfallGame::RopeItem;

namespace {
constexpr double kFrame = engine::World::kHeadlessInterval;
// A body slower than this (units per second) counts as resting.
constexpr float kRestSpeed = 0.15f;
// Frames of quiet in a row that make a settled scene.
constexpr int kQuietFrames = 20;
// The grid on which settled poses are compared.
constexpr float kHashGrid = 0.1f;

// The pin states that keep Quiet from reporting rest; in any other state a pin does not hold up
// settling.
bool Moving(Pin::STATE s) {
    return s == Pin::STATE::RUNNING || s == Pin::STATE::GO_BACK || s == Pin::STATE::SWITCH_DIR;
}
}  // namespace

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::WIN:
            return "WIN";
        case Outcome::LOSE:
            return "LOSE";
        case Outcome::UNDECIDED:
            return "UNDECIDED";
    }
    return "UNDECIDED";
}

LevelSession::LevelSession() = default;
// Defined here because the header only forward-declares World, while destroying the unique_ptr
// needs the full type. The world is null if Load was never called.
LevelSession::~LevelSession() {
    if (world_) world_->Shutdown();
}

bool LevelSession::Load(const std::string& assetsDir, const std::string& scene, std::string* error, int width,
                        int height) {
    engine::World::Options o;
    o.assetsDir = assetsDir;
    o.seed = 1;
    world_ = std::make_unique<engine::World>(o);
    world_->GetOrAddSystem<engine::RenderSystem>().SetResolution(width, height);
    input_ = &world_->GetOrAddSystem<engine::InputSystem>();

    // A bare level name is looked up in the build list ("Boltfall_3" -> "Scenes/Levels/Boltfall_3").
    scenePath_ = scene;
    // Drops a ".json" ending, so "Boltfall_3.json" becomes "Boltfall_3"; the size test keeps a
    // name that is nothing but the ending from becoming empty.
    if (scenePath_.size() > 5 && scenePath_.ends_with(".json")) scenePath_.resize(scenePath_.size() - 5);
    // Only a name without a slash is looked up. One that matches no build scene goes to LoadScene
    // unchanged.
    if (scenePath_.find('/') == std::string::npos)
        for (const std::string& s : world_->settings().buildScenes)
            if (s == scenePath_ || s.ends_with("/" + scenePath_)) scenePath_ = s;
    if (!world_->scenes().LoadScene(scenePath_)) {
        *error = "cannot load the level '" + scene + "'";
        return false;
    }
    // As the game view does: the run begins after the controller's first frame.
    world_->Step(1);
    game_ = world_->FindObjectOfType<BoltfallGame::Game>();
    if (!game_) {
        *error = "the level '" + scene + "' has no level controller (Game)";
        return false;
    }
    game_->BeginGame(false);
    runTime_ = 0;
    // Collected once, after the first frame and the start of the run. The list is not rebuilt
    // later, so an index keeps its meaning for the whole session even when an item disappears.
    actions_ = FindActions(*world_);
    return true;
}

std::vector<Action> FindActions(engine::World& world) {
    std::vector<Action> found;
    for (Pin* p : world.FindObjectsOfType<Pin>()) {
        Action a;
        a.kind = Action::Kind::PIN;
        a.name = p->gameObject().name();
        a.item = p;
        a.maxUses = p->IsElevator ? 2 : 1;
        found.push_back(a);
    }
    for (RopeItem* r : world.FindObjectsOfType<RopeItem>()) {
        Action a;
        a.kind = Action::Kind::ROPE;
        a.name = r->gameObject().name();
        a.item = r;
        found.push_back(a);
    }
    // A mirror slides to either end of its track.
    for (MirrorPin* m : world.FindObjectsOfType<MirrorPin>())
        for (float stop : {1.f, -1.f}) {
            Action a;
            a.kind = Action::Kind::MIRROR;
            // Each mirror yields two actions, told apart by suffix: a mirror named "M" gives
            // "M:up" with stop 1 and "M:down" with stop -1.
            a.name = m->gameObject().name() + (stop > 0 ? ":up" : ":down");
            a.item = m;
            a.stop = stop;
            found.push_back(a);
        }
    return found;
}

// When several objects share a name, the first in the order of FindActions wins, and the others
// can be reached by index only.
int LevelSession::Find(const std::string& name) const {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool CanDo(const Action& a) {
    engine::Component* c = a.item.Get();
    if (!c || !c->gameObject().activeInHierarchy()) return false;
    switch (a.kind) {
        case Action::Kind::PIN:
            return static_cast<Pin*>(c)->GetState() == Pin::STATE::ACTIVE;
        case Action::Kind::ROPE:
            // A rope has no state test of its own: it can be used for as long as its item exists
            // and is active in the hierarchy.
            return true;
        case Action::Kind::MIRROR: {
            auto* m = static_cast<MirrorPin*>(c);
            if (!m->display) return false;
            // The stop lies at `stop * length` on the local y axis, with a tolerance of 0.05. With
            // length 2 and stop 1 the target is 2: a plate at 1.97 is already there, one at -2 can
            // still move.
            return std::fabs(m->display->localPosition().y - a.stop * m->length) > 0.05f;
        }
    }
    return false;
}

bool LevelSession::CanDo(int index) const {
    if (index < 0 || index >= static_cast<int>(actions_.size())) return false;
    return leveltool::CanDo(actions_[static_cast<std::size_t>(index)]);
}

bool GestureOf(const Action& a, engine::Vec3& from, engine::Vec3& to) {
    engine::Component* c = a.item.Get();
    if (!c) return false;
    switch (a.kind) {
        case Action::Kind::PIN: {
            // Grip the shaft near its origin and pull it a good way along its arrow.
            auto* p = static_cast<Pin*>(c);
            from = p->transform().position() + p->GetDirection() * 0.6f;
            // For a pin at the origin pointing along +y, the press is at y 0.6 and the release at
            // y 1.8.
            to = from + p->GetDirection() * 1.2f;
            return true;
        }
        case Action::Kind::ROPE: {
            // A swipe across the rope where it hangs, through the level's input surface.
            const engine::Vec3 at = c->transform().position();
            from = at + engine::Vec3(-0.9f, 0.1f, 0);
            to = at + engine::Vec3(0.9f, -0.1f, 0);
            return true;
        }
        case Action::Kind::MIRROR: {
            auto* m = static_cast<MirrorPin*>(c);
            if (!m->display) return false;
            from = m->display->position();
            // The drag covers just the distance left to the stop, along the mirror's up axis. With
            // length 2, stop -1 and the plate at local y 2, the factor is -2 - 2 = -4, so the
            // swipe runs 4 units against that axis.
            to = from + m->transform().up() * (a.stop * m->length - m->display->localPosition().y);
            return true;
        }
    }
    return false;
}

engine::Vec2 LevelSession::Screen(const engine::Vec3& p) const {
    // Without a main camera the input system's default view does the mapping, and z is dropped.
    if (const engine::Camera* cam = engine::Camera::main()) return cam->WorldToScreenPoint(p);
    return input_->defaultView().WorldToScreenPoint(engine::Vec2(p.x, p.y));
}

// Takes 8 frames in all: one after the press, six for the moves and one after the release.
// Stepping between the samples gives the world a frame to respond to each one.
void LevelSession::Drag(const engine::Vec3& from, const engine::Vec3& to, int pointer) {
    // One sample a frame, as a quick swipe.
    input_->Press(pointer, Screen(from));
    Step(1);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        // The samples are evenly spaced: i = 3 is halfway, and i = 6 gives a factor of exactly 1,
        // so the last move reaches `to` before the release.
        input_->Move(pointer, Screen(from + (to - from) * (static_cast<float>(i) / kSteps)));
        Step(1);
    }
    input_->Release(pointer);
    Step(1);
}

// An index out of range is ignored, including the -1 that Find returns for an unknown name. CanDo
// is not consulted, so a caller that wants to skip useless gestures has to ask first.
void LevelSession::Perform(int index) {
    if (index < 0 || index >= static_cast<int>(actions_.size())) return;
    engine::Vec3 from, to;
    if (GestureOf(actions_[static_cast<std::size_t>(index)], from, to)) Drag(from, to, -1);
}

// Judges the present frame only; Settle and StandingStill build on it. A single quiet frame can be
// the turning point of a bounce, which is why callers count several in a row.
bool LevelSession::Quiet() const {
    for (Pin* p : world_->FindObjectsOfType<Pin>())
        if (Moving(p->GetState())) return false;
    for (Character* c : world_->FindObjectsOfType<Character>())
        if (c->GetState() == Character::STATE::FALL) return false;
    for (engine::Rigidbody2D* b : world_->FindObjectsOfType<engine::Rigidbody2D>()) {
        if (b->bodyType() != engine::RigidbodyType2D::Dynamic || !b->simulated()) continue;
        // Walking figures never rest; what they do is their state, above.
        if (b->gameObject().GetComponent<Character>()) continue;
        const engine::Vec2 v = b->velocity();
        // Squared speeds are compared, which avoids a square root. The limit is 0.15 * 0.15 =
        // 0.0225, so a velocity of (0.1, 0.1), giving 0.02, counts as rest.
        if (v.x * v.x + v.y * v.y > kRestSpeed * kRestSpeed) return false;
    }
    return true;
}

// Stricter than Quiet, which ignores walking: here a character in a walking, chasing or panicking
// state with a nonzero speed setting counts as motion, even if its body is blocked and hardly
// moves.
bool LevelSession::StandingStill() const {
    if (!Quiet()) return false;
    for (Character* c : world_->FindObjectsOfType<Character>()) {
        if (!c->body) continue;
        const engine::Vec2 v = c->body->velocity();
        if (c->Speed() != 0 &&
            (c->GetState() == Character::STATE::WALK || c->GetState() == Character::STATE::CHASING ||
             c->GetState() == Character::STATE::PANIC))
            return false;
        if (v.x * v.x + v.y * v.y > kRestSpeed * kRestSpeed) return false;
    }
    return true;
}

// Keeps runTime_ in line with the frames simulated. Code that steps the world directly has to add
// kFrame itself, as Picture and Screenshot do.
void LevelSession::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(1);
        runTime_ += kFrame;
    }
}

void LevelSession::Settle(float capSeconds) {
    // Taken before the opening beat, so those 6 frames count towards the cap, though they run even
    // when the cap is shorter or the level is already decided.
    const double until = runTime_ + capSeconds;
    int quiet = 0;
    // A short beat first: a pulled pin starts sliding only on the frame after the release.
    Step(6);
    while (!Decided() && runTime_ < until && quiet < kQuietFrames) {
        Step(1);
        // One moving frame resets the count, so the 20 quiet frames must be consecutive.
        quiet = Quiet() ? quiet + 1 : 0;
    }
}

void LevelSession::RunOut(float seconds) {
    const double until = runTime_ + seconds;
    int still = 0;
    // A walking figure keeps resetting `still`, so such a level runs on until it is decided or the
    // time is up.
    while (!Decided() && runTime_ < until && still < 60) {
        Step(1);
        still = StandingStill() ? still + 1 : 0;
    }
}

void LevelSession::RunUntil(double seconds) {
    // `seconds` is a point on the run clock, not a duration, so a time already passed returns at
    // once. The half frame absorbs rounding in the summed clock: with frames of 0.02 s and a
    // target of 1, a clock at 0.9999999 stops there instead of running on to 1.02.
    while (!Decided() && runTime_ + kFrame / 2 < seconds)
        Step(1);
}

BoltfallGame::Game* LevelSession::game() const {
    return game_.Get();
}

// A game object that no longer exists counts as undecided, so the stepping loops then end by their
// time or rest limits.
bool LevelSession::Decided() const {
    return game_ && game_->HasEnd();
}

Outcome LevelSession::outcome() const {
    if (!game_) return Outcome::UNDECIDED;
    if (game_->HasWon()) return Outcome::WIN;
    if (game_->HasLost()) return Outcome::LOSE;
    return Outcome::UNDECIDED;
}

std::string LevelSession::Describe() const {
    std::string out;
    for (Pin* p : world_->FindObjectsOfType<Pin>(true)) {
        std::string state = std::to_string(static_cast<int>(p->GetState()));
        // The number set above remains as the text when no enum name matches the state.
        for (const auto& n : EnumNames(Pin::STATE{}))
            if (n.value == p->GetState()) state = n.name;
        out += p->gameObject().name() + " " + state + ", ";
    }
    // Figures by their state number (IDLE 1, WALK 2, FALL 3, WIN 4, DEAD 8, ...).
    for (Character* c : world_->FindObjectsOfType<Character>(true))
        out += c->gameObject().name() + " state " + std::to_string(static_cast<int>(c->GetState())) +
               (c->gameObject().activeInHierarchy() ? "" : " (gone)") + ", ";
    // Cuts the final ", " left by the loops.
    return out.empty() ? out : out.substr(0, out.size() - 2);
}

// LevelSolver treats equal hashes as the same position and reuses results between them, so state
// that affects later play has to be reflected here. Run time is left out, which lets different
// orders that reach the same position meet. Ropes and mirrors count only as far as the physics
// hash reflects them.
std::uint64_t LevelSession::StateHash() const {
    std::uint64_t h = engine::Physics2D::Of(*world_).StateHash(kHashGrid);
    // Each value is folded into the running hash, so the result depends on the order in which the
    // objects are visited.
    auto mix = [&](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (Pin* p : world_->FindObjectsOfType<Pin>(true))
        mix(static_cast<std::uint64_t>(p->GetState()) + 1);
    for (Character* c : world_->FindObjectsOfType<Character>(true)) {
        mix(static_cast<std::uint64_t>(c->GetState()) + 17);
        mix(c->gameObject().activeInHierarchy() ? 3 : 5);
    }
    if (game_) mix(static_cast<std::uint64_t>(static_cast<int>(game_->GetRunState()) + 8));
    return h;
}

// Taking a picture costs one simulated frame, so it moves the level and its clock on. The world is
// stepped directly because Step() does not pass the second argument.
bool LevelSession::Picture(engine::Image& out) {
    world_->Step(1, true);
    runTime_ += kFrame;
    return world_->GetOrAddSystem<engine::RenderSystem>().RenderToImage(*world_, out);
}

// Advances the level by one frame, just as Picture does, before the file is written.
bool LevelSession::Screenshot(const std::string& png) {
    world_->Step(1, true);
    runTime_ += kFrame;
    return engine::RenderSystem::Screenshot(*world_, png);
}

}  // namespace leveltool
