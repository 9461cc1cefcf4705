#include "src/ads/AdNetworkManager.h"

#include "engine/core/GameObject.h"

namespace Zandor {

void AdNetworkManager::OnCreate() {
    SingletonComponent<AdNetworkManager>::OnCreate();
    config_ = {.appId = androidAppId, .videoReward = true, .customLayout = true, .test = testMode};
}

void AdNetworkManager::InitializeSDK() {
    sdk::ExtraAdNetwork::Get().Initialize(config_, gameObject().name());
}

}  // namespace Zandor
