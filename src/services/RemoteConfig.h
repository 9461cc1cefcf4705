#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "src/core/Singleton.h"
#include "src/core/records/GameConfig.h"

namespace Zandor {

class GameInfo;

// The game configuration in three tiers: a fresh copy from the server, the copy cached in
// "save.bin" from the last download, and the default packaged in "Config/data.bin". Every
// operation is a timed routine; start it on the component that waits for it. Whichever copy is
// obtained goes to callbackRes (possibly twice in a run: offline first, online later).
//
// "save.bin" and the preference "ConfigURL" (the address it was downloaded from; empty for the
// default) change together.
class RemoteConfig : public Utilities::Singleton<RemoteConfig> {
  public:
    using Callback = std::function<void(const GameConfig&)>;
    static constexpr const char* CONFIG_FILE = "save.bin";
    static constexpr const char* DEFAULT_CONFIG = "Config/data.bin";
    // Appended to the base address of the maker's API, then the configuration file's address.
    static constexpr const char* PROXY_PATH = "game/proxy?link=";

    engine::Routine StartLoadingConfig(std::shared_ptr<GameInfo> gameInfo, Callback callbackRes);
    engine::Routine LoadOfflineConfig(Callback callbackRes, bool forceLoadDefault);
    engine::Routine StartCheckingNewConfig(std::shared_ptr<GameInfo> gameInfo, Callback callbackRes);

    bool IsOnlineConfigLoaded() const { return isOnlineConfigLoaded; }
    bool IsRequestingConfig() const { return isRequestingConfig; }

  private:
    engine::Routine LoadOnlineConfig(std::shared_ptr<GameInfo> gameInfo, std::string url,
                                     Callback callbackRes, bool forceLoadDefault);
    engine::Routine RetryingWithProxyURL(std::shared_ptr<GameInfo> gameInfo, std::string URL,
                                         std::function<void(const std::string&)> callbackDone);
    engine::Routine LoadDefaultAssetConfig(Callback callbackRes);

    bool isOnlineConfigLoaded = false;
    bool isRequestingConfig = false;
};

}  // namespace Zandor
