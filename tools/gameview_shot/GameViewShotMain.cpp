// boltfall-gameview-shot --level SCENE [--level SCENE ...] --moment level|win|lose|result
//                        --out FILE.png [--language CODE] [--assets DIR] [--size WxH] [--data-dir DIR]
// Plays the levels (scene names of the build or scene paths) from the first in the game view,
// headless at a fixed 1/60 s a frame, and writes the picture at the moment asked for:
//   level   a second into the first level's run
//   win     the win badge at its full size
//   lose    the lose badge at its full size
// (a level not decided a second into its run is decided for the picture: won, or for "lose" lost)
//   result  the result view once it has settled
// in the language CODE ("EN", "AR", "JA", ...; default EN).
// Exits 0 when written, 1 when the moment never came (or the picture could not be written),
// 2 on bad options.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "src/app/GameApplication.h"
#include "src/app/GameStart.h"
#include "src/app/GameView.h"
#include "src/app/Localization.h"
#include "src/app/ResultView.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"
#include "src/game/framework/BaseGame/BaseGame.h"
#include "tools/common/HeadlessShot.h"

namespace {

using namespace BoltfallGame;

int Usage(const char* argv0) {
    std::fprintf(stderr,
                 "Usage: %s --level SCENE [--level SCENE ...] --moment level|win|lose|result --out FILE.png\n"
                 "          [--language CODE] [--assets DIR] [--size WxH] [--data-dir DIR]\n",
                 argv0);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    std::string moment, out, assets = BOLTFALL_DEFAULT_ASSETS, dataDir, language = "EN";
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(argv[0]);
        const std::string v = argv[++i];
        if (a == "--level")
            levels.push_back(v);
        else if (a == "--moment")
            moment = v;
        else if (a == "--out")
            out = v;
        else if (a == "--assets")
            assets = v;
        else if (a == "--data-dir")
            dataDir = v;
        else if (a == "--language")
            language = v;
        else if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64 ||
                width > 4096 || height > 4096)
                return Usage(argv[0]);
        } else
            return Usage(argv[0]);
    }
    if (levels.empty() || out.empty() ||
        (moment != "level" && moment != "win" && moment != "lose" && moment != "result"))
        return Usage(argv[0]);

    const tools::ShotDataFolder data(dataDir, "boltfall-shot-");

    int exitCode = 1;
    {
        engine::World::Options options;
        options.assetsDir = assets;
        engine::World world(options);
        tools::AddViewSystems(world, width, height);
        UIManager* ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        world.CreateObject("EventListener")->AddComponent<Zandor::EventListener>();
        world.Instantiate("Templates/App/MetaController");
        engine::GameObject* texts = world.Instantiate("Templates/App/Localization");
        bool textsLoaded = false;
        if (auto* localization = texts ? texts->GetComponent<Localization>() : nullptr)
            localization->LoadLanguage(language, true, [&] { textsLoaded = true; });
        for (int f = 0; f < 600 && !textsLoaded; ++f)
            world.Step();
        if (!textsLoaded) engine::Log::Error("gameview-shot: the language " + language + " did not load");
        GameStart::UseLevels(levels);
        GameView* view = nullptr;
        GameStart::PushGameView(*ui, [&](GameView* v) { view = v; });

        auto step = [&](const std::function<bool()>& done, double seconds) {
            for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
                if (done()) return true;
                world.Step();
            }
            return done();
        };
        auto badgeAtFullSize = [&](GameView::GameResult wanted) {
            return view && view->GetState() == GameView::State::SHOW_ICON &&
                   view->GetGameResult() == wanted && view->resultIcon &&
                   view->resultIcon->transform().localScale().x >= 0.999f &&
                   view->resultIcon->transform().localScale().x <= 1.001f;
        };
        bool reached = false;
        if (moment == "level") {
            reached = step([&] { return view && view->GetState() == GameView::State::RUN; }, 20);
            if (reached) step([] { return false; }, 1.0);
        } else {
            // The pictures do not wait for a solution: a second into the run the outcome is set.
            reached = step([&] { return view && view->GetState() == GameView::State::RUN; }, 20);
            if (reached) step([] { return false; }, 1.0);
            if (auto* game = GameApplication::Instance()->GetCurrentGame(); game && !game->HasEnd()) {
                if (moment == "lose")
                    game->SetLose();
                else
                    game->SetWin();
            }
        }
        if (reached && (moment == "win" || moment == "lose")) {
            const auto wanted = moment == "win" ? GameView::GameResult::WIN : GameView::GameResult::LOSE;
            // The badge holds its size for a moment after it popped in: a little past that point.
            reached = step([&] { return badgeAtFullSize(wanted); }, 60);
            if (reached) step([] { return false; }, 0.3);
        } else if (reached && moment == "result") {
            reached =
                step([&] { return ui->GetActiveView<ResultView>(UILayer::FOREGROUND) && ui->IsReady(); }, 60);
            if (reached) step([] { return false; }, 0.6);
        }
        if (!reached) {
            engine::Log::Error("gameview-shot: the moment '" + moment + "' never came");
        } else if (engine::RenderSystem::Screenshot(world, out)) {
            exitCode = 0;
        }
    }
    return exitCode;
}
