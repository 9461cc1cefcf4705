/*
 * Adds the game's own steps to the hooks of Boot, each after Boot's version has run. Configuration
 * values go into GameApplication and the audio-ad manager, and the pushed game view is kept in
 * gameView so that the end of boot can mark it ready. The ad guard is started with this object as
 * its callback, and onInitFinished then decides from the tracking-permission state whether ads are
 * set up there.
 */
#include "src/boot/BootExt.h"

#include <exception>

#include "engine/core/FieldIO.h"
#include "src/ads/AdNetworkManager.h"
#include "src/ads/AudioAdManager.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/app/UIManager.h"
#include "src/core/Logger.h"
#include "src/core/SoundSystem.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"

namespace BoltfallGame {
ENGINE_REGISTER_COMPONENT(BootExt, "BootExt");

void BootExt::OnStartBooting() {
    Boot::OnStartBooting();
    if (auto* network = Zandor::AdNetworkManager::Instance()) network->InitializeSDK();
    GameApplication::Instance()->LoadData();
    Step("game data");
}

void BootExt::OnGameConfigResponse(const Zandor::GameConfig& config) {
    Boot::OnGameConfigResponse(config);
    auto* app = GameApplication::Instance();
    app->GenerateLevelList(config.levelsData);
    app->PushNotificationMinLevel = config.pushNotificationMinLevel;
    app->RatingMinLevel = config.reviewLevel;
    app->GiftLevel = config.giftLevel;
    app->SetDebugCode(config.debugCode);
    app->SetATTMinLevel(config.attMinLevel);
    app->SetCheckIOS145(config.checkiOS145);
    // An empty link in the configuration leaves the current one in place.
    if (!config.discordLink.empty()) app->discordLink = config.discordLink;
    if (auto* audio = Zandor::AudioAdManager::Instance()) audio->SetDelayTimer(config.audioAdsTimer);
    Step("level list");
}

engine::Routine BootExt::PushGameView() {
    co_await Boot::PushGameView();
    auto* views = UIManager::Instance();
    if (!views) co_return;
    // The callback reaches the boot through a Ref that it tests for null, not through a bare this.
    views->PushView(GAME_VIEW, UILayer::FOREGROUND, [self = engine::Ref<BootExt>(this)](UIView* view) {
        BootExt* boot = self.Get();
        auto* game = dynamic_cast<BoltfallGame::GameView*>(view);
        if (!boot) return;
        if (!game) {
            Zandor::Logger::Error(std::string("The view at ") + GAME_VIEW + " is no game view", TAG);
            return;
        }
        boot->gameView = engine::Ref<BoltfallGame::GameView>(game);
        game->Begin();
    });
    // The game view shows without an animation, so the manager is ready at once; awaiting the
    // waiting routine anyway would hold the boot for a frame after it finished.
    if (!views->IsReady()) co_await views->WaitForReady();
}

void BootExt::OnEndBooting() {
    Boot::OnEndBooting();
    if (auto* game = gameView.Get()) game->SetReady();
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlayBGM(Zandor::ExSoundIDs::BGM);
    Step("music");
    try {
        // A missing gameInfo does not stop the start: an empty token is passed in its place.
        Zandor::ZandorAdguardWrapper::Initialize(Zandor::DeviceInfo::Instance().ZDUID(),
                                                 gameInfo ? gameInfo->Token() : std::string(), this);
        Step("ad guard started");
    } catch (const std::exception& e) {
        // The plugin's refusal must not end the boot: the ads then start from the boot alone.
        Zandor::Logger::Error(std::string("ad guard: ") + e.what(), TAG);
        Step("ad guard failed");
    }
}

void BootExt::onInitFinished() {
    // Records the answer itself, so it is set even when the test below leaves the ads unstarted.
    _isAdGuardInitialized = true;
    Step(IsBootFinished() ? "ad guard answered after boot" : "ad guard answered during boot");
    // The status is queried only when the application needs to request tracking. If it does and
    // the status is still NOT_DETERMINED, neither ads nor audio ads start here; any other status
    // lets both start.
    if (!GameApplication::Instance()->NeedRequestAuthorizationTracking() ||
        Zandor::ZandorSDK::GetAuthorizationTrackingStatus() !=
            Zandor::AuthorizationTrackingStatus::NOT_DETERMINED) {
        SetupAds();
        if (auto* audio = Zandor::AudioAdManager::Instance()) audio->Initialize();
    }
}

}  // namespace BoltfallGame
