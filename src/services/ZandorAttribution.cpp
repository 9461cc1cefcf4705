/*
 * Connects the attribution service and routes ad impressions to it through a static bridge. Init
 * and later resumes lead to Connect, which installs ListenForImpressions as the service's listener
 * and then subscribes; from then on Publish passes impressions to the stored callback.
 */
#include "src/services/ZandorAttribution.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "sdk/attribution/Attribution.h"
#include "src/services/GameInfo.h"
#include "src/services/LocalNotificationZD.h"
#include "src/services/NativeServices.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(ZandorAttribution, "ZandorAttribution");
ENGINE_REGISTER_ASSET(LocalNotificationZD, "LocalNotificationZD");

void ZandorAttribution::Init() {
    if (hasInitialized) return;
    // Set even when offline, because OnApplicationPause connects on resume just for an initialised
    // component.
    hasInitialized = true;
    if (NativeServices::IsInternetConnected()) Connect();
}

void ZandorAttribution::Connect() {
    sdk::Attribution* sdk =
        sdk::Attribution::GetInstance(gameInfo ? gameInfo->attributionKey : std::string());
    if (!sdk) return;
    sdk->Connect();
    // Connect runs again on resumes, while the subscription must happen once. The listener is set
    // before subscribing, so it is in place when the service subscribes.
    if (!isSubscribed) {
        isSubscribed = true;
        sdk::Attribution::SetImpressionListener(&AttributionImpressionBridge::ListenForImpressions);
        sdk->SubscribeToImpressions();
    }
}

void ZandorAttribution::OnApplicationPause(bool paused) {
    if (!paused && hasInitialized && NativeServices::IsInternetConnected()) Connect();
}

void AttributionImpressionBridge::ListenForImpressions(std::function<void(const std::string&)> callback) {
    if (_subscribed) {
        engine::Log::Info("Ignoring duplicate vexo subscription");
        return;
    }
    _subscribed = true;
    callback_ = std::move(callback);
}

void AttributionImpressionBridge::Publish(const std::string& impressionJson) {
    // An impression published before a subscription is dropped, not kept for later.
    if (callback_) callback_(impressionJson);
}

// Clears the flag along with the callback, so that the next subscription is accepted.
void AttributionImpressionBridge::Reset() {
    _subscribed = false;
    callback_ = nullptr;
}

}  // namespace Zandor
