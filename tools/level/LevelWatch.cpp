/*
 * Keeps a level open in the app's window and brings it back to where the designer was after each
 * edit. A system added to the app's world through a plugin compares the write times of the scene
 * file and the templates it reaches; a difference reloads the scene. Once the reloaded game has
 * started, the remembered actions are played again as pointer gestures through the input system,
 * and after that newly pulled pins are added to the same list. That list is the one thing carried
 * over a reload, while the actions and pin states are gathered again from the new scene.
 */
#include "tools/level/LevelWatch.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/app/AppPlugin.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "src/game/framework/Game.h"
#include "src/game/mechanics/MirrorPin.h"
#include "src/game/mechanics/Pin.h"
#include "tools/level/LevelSession.h"

namespace leveltool {

namespace {

namespace fs = std::filesystem;
using BoltfallGame::Pin;

// Templates nest; a file that names too many is cut short rather than read for ever.
constexpr std::size_t kMaxWatchedFiles = 256;

// Appends every string stored under a "template" key, at whatever depth it stands. A "template"
// key holding something else is walked like other values. Names may come out twice; Changed()
// skips the repeats.
void CollectTemplates(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "template" && it.value().is_string())
                out.push_back(it.value().get<std::string>());
            else
                CollectTemplates(it.value(), out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            CollectTemplates(e, out);
    }
}

// State table of the watcher, advanced once a frame:
//   LOADING   the level scene is loaded; waits for the controller's first frame, then begins it
//   REPLAYING plays the remembered actions, one gesture and a second's pause each
//   PLAYING   records what the designer pulls; a changed file goes back to LOADING
class LevelWatch : public engine::System {
  public:
    LevelWatch(std::string assets, std::string scene, std::vector<std::string> actions)
        : assets_(std::move(assets)), scene_(std::move(scene)), remembered_(std::move(actions)) {}

    // The files are looked at on each 30th frame only, since that check reads and parses them all.
    // After LoadScene it returns at once, so that no state goes on working with actions found in
    // the scene being replaced.
    void EndFrame(engine::World& world) override {
        if (++frame_ % 30 == 0 && Changed()) {
            engine::Log::Info("[LevelWatch] " + scene_ + " changed: reloading");
            world.scenes().LoadScene(scene_);
            state_ = State::LOADING;
            return;
        }
        switch (state_) {
            case State::LOADING: {
                auto* game = world.FindObjectOfType<BoltfallGame::Game>();
                if (!game || !game->WasStarted()) return;
                game->BeginGame(false);
                // Actions refer to objects of the loaded scene, so they are looked up anew after
                // each load. remembered_ holds names for the same reason: a name still fits after
                // the reload.
                actions_ = FindActions(world);
                next_ = 0;
                wait_ = 60;
                state_ = State::REPLAYING;
                Snapshot();
                return;
            }
            case State::REPLAYING:
                Replay(world);
                return;
            case State::PLAYING:
                Record();
                return;
        }
    }

  private:
    enum class State { LOADING, REPLAYING, PLAYING };

    void Replay(engine::World& world) {
        if (wait_ > 0) {
            --wait_;
            return;
        }
        auto* input = world.GetSystem<engine::InputSystem>();
        // Taking the snapshot before PLAYING marks the pins pulled by the replay as already seen.
        // Without it, Record() would compare them with the states from before the replay and could
        // add them to the list a second time.
        if (next_ >= remembered_.size() || !input) {
            Snapshot();
            state_ = State::PLAYING;
            return;
        }
        // A gesture in eight frames: press, six moves, release; then a second to watch it.
        for (const Action& a : actions_) {
            // A remembered name that the edited level no longer has matches nothing: its eight
            // frames and its pause pass without input, and the replay goes on with the next name.
            if (a.name != remembered_[next_]) continue;
            engine::Vec3 from, to;
            if (!GestureOf(a, from, to)) break;
            const engine::Camera* cam = engine::Camera::main();
            auto screen = [&](const engine::Vec3& p) {
                return cam ? cam->WorldToScreenPoint(p) : input->defaultView().WorldToScreenPoint({p.x, p.y});
            };
            if (gesture_ == 0) input->Press(-1, screen(from));
            // The pointer covers a sixth of the way each frame: gesture_ 1 stands at 1/6, 3 at the
            // middle and 6 exactly on `to`, so the release in frame 7 happens at the end point.
            if (gesture_ >= 1 && gesture_ <= 6)
                input->Move(-1, screen(from + (to - from) * (gesture_ / 6.f)));
            if (gesture_ == 7) input->Release(-1);
            break;
        }
        if (++gesture_ == 8) {
            gesture_ = 0;
            ++next_;
            wait_ = 60;
        }
    }

    // Pins that left ACTIVE since the last look were pulled by the designer.
    void Snapshot() {
        pinStates_.clear();
        for (const Action& a : actions_)
            if (auto* p = dynamic_cast<Pin*>(a.item.Get())) pinStates_[a.name] = p->GetState();
    }
    void Record() {
        for (const Action& a : actions_) {
            auto* p = dynamic_cast<Pin*>(a.item.Get());
            if (!p) continue;
            const Pin::STATE before = pinStates_[a.name];
            if (before == Pin::STATE::ACTIVE && p->GetState() == Pin::STATE::RUNNING)
                remembered_.push_back(a.name);
            pinStates_[a.name] = p->GetState();
        }
    }

    bool Changed() {
        std::vector<std::string> files{scene_};
        std::map<std::string, fs::file_time_type> now;
        // `files` grows while it is walked, as each file read adds the templates it names. With A
        // naming B and B naming A it becomes A, B, A; the third entry is already in `now` and is
        // skipped, so cycles end.
        for (std::size_t i = 0; i < files.size() && i < kMaxWatchedFiles; ++i) {
            const fs::path path = fs::path(assets_) / (files[i] + ".json");
            std::error_code ec;
            const auto t = fs::last_write_time(path, ec);
            if (ec || now.count(files[i])) continue;
            // The time is stored before the file is parsed, so a file that does not parse is still
            // watched and saving it again is noticed.
            now[files[i]] = t;
            std::string error;
            if (auto j = engine::ReadJsonFile(path.string(), &error)) CollectTemplates(*j, files);
        }
        // The first call only fills times_ and reports no change. Comparing whole maps also
        // catches a template that was added, removed or deleted from disk, not just a newer time.
        const bool changed = !times_.empty() && now != times_;
        times_ = std::move(now);
        return changed;
    }

    std::string assets_, scene_;
    std::vector<std::string> remembered_;
    std::vector<Action> actions_;
    std::map<std::string, Pin::STATE> pinStates_;
    std::map<std::string, fs::file_time_type> times_;
    State state_ = State::LOADING;
    std::size_t next_ = 0;
    int gesture_ = 0, wait_ = 0;
    long frame_ = 0;
};

}  // namespace

int RunWatch(const std::string& assetsDir, const std::string& level, const std::vector<std::string>& actions,
             int width, int height) {
    // The scene's path inside the assets folder, as the build list names it.
    std::string scene = level;
    {
        engine::World::Options o;
        o.assetsDir = assetsDir;
        engine::World probe(o);
        // A bare name is matched against the last part of each path: Boltfall_3 becomes
        // Scenes/Levels/Boltfall_3, while the slash keeps a name that merely ends in those letters
        // from matching. A name without a match is passed on as given.
        if (scene.find('/') == std::string::npos)
            for (const std::string& s : probe.settings().buildScenes)
                if (s == scene || s.ends_with("/" + scene)) scene = s;
    }
    engine::RegisterAppPlugin({"level-watch",
                               [=](engine::World& world, const engine::AppConfig&, SDL_Window*) {
                                   world.GetOrAddSystem<LevelWatch>(assetsDir, scene, actions);
                               },
                               nullptr, nullptr, nullptr});
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> args{
        "boltfall-level watch", "--scene", scene, "--assets", assetsDir, "--size", size};
    // The pointers lead into the strings of `args`, which must therefore stay unchanged until
    // RunApp returns. The closing null follows the argv convention and is not part of the count.
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return engine::RunApp(static_cast<int>(args.size()), argv.data(), ("Boltfall level: " + level).c_str());
}

}  // namespace leveltool
