/*
 * Brings up the objects the level loop needs and hands over to the game view. Start makes the
 * managers that don't exist yet, loads progress and levels, and calls PushGameView, whose callback
 * sets a flag that Start polls each frame. PushGameView also keeps the view for PushedView.
 */
#include "src/app/GameStart.h"

#include <memory>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/ads/AdMediation.h"
#include "src/app/DesktopShortcuts.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/app/UIManager.h"
#include "src/core/Logger.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GameStart, "GameStart");

namespace {
constexpr const char* kGameViewPath = "UI/Views/GameView";
engine::Ref<GameView>& Pushed() {
    static engine::Ref<GameView> view;
    return view;
}

// Makes a new object on every call, so callers look for an existing one first.
template <class T>
T* Ensure(engine::World& world, const char* name) {
    engine::GameObject* object = world.CreateObject(name);
    world.MakePersistent(object);
    return object->AddComponent<T>();
}
}  // namespace

GameView* GameStart::PushedView() {
    return Pushed().Get();
}

void GameStart::OnStart() {
    StartRoutine(Start(world(), withAds));
}

engine::Routine GameStart::Start(engine::World& world, bool withAds) {
    UIManager* ui = UIManager::Instance();
    if (!ui) ui = Ensure<UIManager>(world, "UIManager");
    if (!world.FindObjectOfType<DesktopShortcuts>()) Ensure<DesktopShortcuts>(world, "DesktopShortcuts");
    if (withAds && !Zandor::AdMediation::Instance())
        Ensure<Zandor::AdMediation>(world, "AdMediation")->Initialize();

    GameApplication* app = GameApplication::Instance();
    // Progress has to be read first, since GenerateLevelList sorts the levels by it.
    app->LoadData();
    co_await app->LoadPackagedLevelList();
    app->GenerateLevelList(app->packagedLevelList);

    // Shared because the callback keeps its own hold on the flag. It is set for a null view too,
    // so a template without a game view can't keep Start waiting.
    auto pushed = std::make_shared<bool>(false);
    PushGameView(*ui, [pushed](GameView*) { *pushed = true; });
    while (!*pushed)
        co_await engine::NextFrame{};
}

void GameStart::UseLevels(const std::vector<std::string>& levels) {
    GameApplication* app = GameApplication::Instance();
    // Names not yet in scenesInBuild are added so that HasScene accepts them.
    for (const std::string& level : levels)
        if (!app->HasScene(level)) app->scenesInBuild.push_back(level);
    app->GenerateLevelList(levels);
}

void GameStart::PushGameView(UIManager& ui, std::function<void(GameView*)> begun) {
    ui.PushView(kGameViewPath, UILayer::FOREGROUND, [begun](UIView* view) {
        auto* game = dynamic_cast<GameView*>(view);
        if (game) {
            Pushed() = engine::Ref<GameView>(game);
            game->Begin();
            game->SetReady();
        } else {
            Zandor::Logger::Error(std::string("The view at ") + kGameViewPath + " is no game view",
                                  Zandor::Logger::TAG);
        }
        if (begun) begun(game);
    });
}

}  // namespace BoltfallGame
