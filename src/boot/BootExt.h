#pragma once

#include "engine/core/Object.h"
#include "src/ads/ZandorAdguardWrapper.h"
#include "src/boot/Boot.h"

namespace BoltfallGame {

class UIView;

// The game's boot: the maker's sequence of Boot with the game's own steps in its hooks. At the
// start the extra ad network and the game data; on every configuration the level list, the
// thresholds and the audio-ad interval; the game view pushed on the foreground layer; at the end
// the view told it may play, the background music and the ad-guard plugin, whose answer (before
// or after the end of boot) starts the ads and the audio ads.
class BootExt : public Zandor::Boot, public Zandor::IZandorAdguardInitCallback {
  public:
    static constexpr const char* GAME_VIEW = "UI/Views/GameView";

    bool IsAdGuardInitialized() const { return _isAdGuardInitialized; }
    UIView* GameView() const { return gameView.Get(); }

    void onInitFinished() override;

  protected:
    void OnStartBooting() override;
    void OnGameConfigResponse(const Zandor::GameConfig& config) override;
    engine::Routine PushGameView() override;
    void OnEndBooting() override;

  private:
    engine::Ref<UIView> gameView;
    bool _isAdGuardInitialized = false;
};

}  // namespace BoltfallGame
