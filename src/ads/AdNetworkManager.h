#pragma once

#include <string>

#include "sdk/ads/AudioAdService.h"
#include "src/core/SingletonComponent.h"

namespace Zandor {

// Starts the extra ad network's service directly (the boot sequence's start hook calls
// InitializeSDK once). Its configuration is built when the component is created.
class AdNetworkManager : public Utilities::SingletonComponent<AdNetworkManager> {
  public:
    bool testMode = false;
    std::string androidAppId = "house-extra";
    std::string iosAppId;

    template <class V>
    void Reflect(V& v) {
        v("testMode", testMode);
        v("androidAppId", androidAppId);
        v("iosAppId", iosAppId);
    }

    void InitializeSDK();
    const sdk::ExtraAdNetwork::Config& config() const { return config_; }

  protected:
    void OnCreate() override;

  private:
    sdk::ExtraAdNetwork::Config config_;
};

}  // namespace Zandor
