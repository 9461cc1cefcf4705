#pragma once

#include <functional>
#include <memory>
#include <string>

#include "src/core/SingletonPersistentAutoCreate.h"

namespace Zandor {

class GameInfo;

// Starts the install-attribution service and lets it receive the ad impressions. Connects when
// Init finds the device online; started offline, it connects on the next resume with a
// connection (and reconnects on every resume while online).
class ZandorAttribution : public Utilities::SingletonPersistentAutoCreate<ZandorAttribution> {
  public:
    // The attribution key comes from the game's settings (GameInfo.attributionKey).
    void SetGameInfo(std::shared_ptr<GameInfo> info) { gameInfo = std::move(info); }
    void Init();
    bool HasInitialized() const { return hasInitialized; }

  protected:
    void OnApplicationPause(bool paused) override;

  private:
    void Connect();

    std::shared_ptr<GameInfo> gameInfo;
    bool hasInitialized = false;
    bool isSubscribed = false;
};

// Hands the ad impressions to the attribution service: the first subscription listens to the
// ad mediation's impression notification (Publish); later ones are refused.
class AttributionImpressionBridge {
  public:
    static void ListenForImpressions(std::function<void(const std::string&)> callback);
    // The ad mediation's impression notification, with the impression's own JSON text.
    static void Publish(const std::string& impressionJson);
    static bool IsSubscribed() { return _subscribed; }
    static void Reset();

  private:
    inline static bool _subscribed = false;
    inline static std::function<void(const std::string&)> callback_;
};

}  // namespace Zandor
