/*
 * Copies the component's fields into the network configuration at creation and passes that copy on
 * in InitializeSDK, so a field changed in between has no effect.
 */
#include "src/ads/AdNetworkManager.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(AdNetworkManager, "AdNetworkManager");

void AdNetworkManager::OnCreate() {
    SingletonComponent<AdNetworkManager>::OnCreate();
    config_ = {.appId = androidAppId, .videoReward = true, .customLayout = true, .test = testMode};
}

void AdNetworkManager::InitializeSDK() {
    sdk::ExtraAdNetwork::Get().Initialize(config_, gameObject().name());
}

}  // namespace Zandor
