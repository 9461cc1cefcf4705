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
    StartRoutine(Start(world(), withAds, standInLevels));
}

engine::Routine GameStart::Start(engine::World& world, bool withAds, std::vector<std::string> standInLevels) {
    UIManager* ui = UIManager::Instance();
    if (!ui) ui = Ensure<UIManager>(world, "UIManager");
    if (!world.FindObjectOfType<DesktopShortcuts>()) Ensure<DesktopShortcuts>(world, "DesktopShortcuts");
    if (withAds && !Zandor::AdMediation::Instance())
        Ensure<Zandor::AdMediation>(world, "AdMediation")->Initialize();

    GameApplication* app = GameApplication::Instance();
    app->LoadData();
    co_await app->LoadPackagedLevelList();
    if (app->packagedLevelList.empty() && !standInLevels.empty()) {
        Zandor::Logger::Error(
            "The packaged configuration lists no levels; playing the boot scene's stand-ins",
            Zandor::Logger::TAG);
        for (const std::string& level : standInLevels)
            if (!app->HasScene(level)) app->scenesInBuild.push_back(level);
        app->GenerateLevelList(standInLevels);
    } else {
        app->GenerateLevelList(app->packagedLevelList);
    }

    auto pushed = std::make_shared<bool>(false);
    ui->PushView(kGameViewPath, UILayer::FOREGROUND, [pushed](UIView* view) {
        *pushed = true;
        auto* game = dynamic_cast<GameView*>(view);
        if (!game) {
            Zandor::Logger::Error(std::string("The view at ") + kGameViewPath + " is no game view",
                                  Zandor::Logger::TAG);
            return;
        }
        Pushed() = engine::Ref<GameView>(game);
        game->Begin();
        game->SetReady();
    });
    while (!*pushed)
        co_await engine::NextFrame{};
}

}  // namespace BoltfallGame
