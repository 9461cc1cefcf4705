// boltfall-view-shot --view PATH --out FILE.png [--language CODE] [--scene SCENE] [--day N]
//                    [--coins N] [--assets DIR]
// Opens the view at PATH over a level scene (the first level by default) in a fresh data folder,
// lets its show animation end, and writes what a player sees. --day sets up the daily reward's day.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "src/app/Localization.h"
#include "src/app/UIManager.h"
#include "src/core/EventListener.h"
#include "src/meta/MetaController.h"
#include "tools/common/HeadlessShot.h"

using namespace BoltfallGame;

namespace {
// Returns 2 so that a parse error can print the help and leave main in one statement. The --help
// branch prints the same text but drops this value through the comma operator and exits with 0.
int Usage(const char* argv0) {
    std::fprintf(
        stderr,
        "Usage: %s --view PATH --out FILE.png [--language CODE] [--scene SCENE] [--day N] [--coins N]\n"
        "          [--assets DIR]\n",
        argv0);
    return 2;
}

// Accepts a whole decimal number from 0 to 1000000 and writes out only on success, so a rejected
// value leaves the caller's default in place. "12x" fails because strtol stops at the x, and a
// number too large for long is clamped by strtol and then fails the range check.
bool Number(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::string viewPath, out, language = "EN", scene = "Scenes/Levels/Boltfall_1",
                               assets = BOLTFALL_DEFAULT_ASSETS;
    int day = 0, coins = 2400;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") return Usage(argv[0]), 0;
        // Every option past this point takes a value, so a trailing flag is refused here before
        // argv[++i] would step past the last argument.
        if (i + 1 >= argc) return Usage(argv[0]);
        const std::string v = argv[++i];
        if (a == "--view")
            viewPath = v;
        else if (a == "--out")
            out = v;
        else if (a == "--language")
            language = v;
        else if (a == "--scene")
            scene = v;
        else if (a == "--assets")
            assets = v;
        else if (a == "--day") {
            if (!Number(v, day)) return Usage(argv[0]);
        } else if (a == "--coins") {
            if (!Number(v, coins)) return Usage(argv[0]);
        } else
            return Usage(argv[0]);
    }
    if (viewPath.empty() || out.empty()) return Usage(argv[0]);

    // Declared outside the inner block so that it outlives the world, which is destroyed at the
    // block's closing brace.
    const tools::ShotDataFolder data("", "boltfall-view-shot-");
    int exitCode = 1;
    {
        engine::World::Options options;
        options.assetsDir = assets;
        engine::World world(options);
        tools::AddViewSystems(world, 540, 960);
        world.CreateObject("Events")->AddComponent<Zandor::EventListener>();
        auto* ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        engine::GameObject* metaObject = world.Instantiate(std::string("Templates/App/MetaController"));
        engine::GameObject* l10nObject = world.Instantiate(std::string("Templates/App/Localization"));
        auto* localization = l10nObject ? l10nObject->GetComponent<Localization>() : nullptr;
        // An empty --scene skips loading. A scene that fails to load is only logged, so the run
        // can still write a picture and return 0.
        if (!scene.empty() && !world.scenes().LoadScene(scene, engine::LoadSceneMode::Additive))
            engine::Log::Error("view-shot: no scene " + scene);
        // Starts out true when there is no Localization component, as no callback would ever set
        // it and the loop below would use up all its 600 steps.
        bool loaded = localization == nullptr;
        if (localization) localization->LoadLanguage(language, true, [&] { loaded = true; });
        for (int f = 0; f < 600 && !loaded; ++f)
            world.Step();
        if (auto* meta = metaObject ? metaObject->GetComponent<MetaController>() : nullptr) {
            meta->Money();
            meta->SetMoney(coins);
        }
        UIView* view = nullptr;
        ui->PushView(viewPath, UILayer::FOREGROUND, [&](UIView* v) { view = v; });
        // Waits for both the callback's view pointer and the manager's ready state, for at most
        // 600 steps.
        for (int f = 0; f < 600 && !(view && ui->IsReady()); ++f)
            world.Step();
        // Day 0 is the default and sends nothing, so passing --day 0 equals leaving it out.
        if (view && day > 0)
            engine::Registry::SendMessage(view->gameObject(), "OnSetupDay", engine::CallArg(day));
        // These steps come after the day message, so the picture shows the view with that day
        // applied.
        world.Step(40);
        if (!view)
            engine::Log::Error("view-shot: the view " + viewPath + " did not open");
        else if (engine::RenderSystem::Screenshot(world, out))
            exitCode = 0;
    }
    return exitCode;
}
