#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/JsonInput.h"
#include "src/core/records/TrackingEvent.h"

namespace BoltfallServer {

// The request bodies of the service API, as the game sends them (keys are the field names). Each
// Read function checks one body and returns the record, or nothing with the reason filled in.

// "player/auth/v2"
struct AuthenInfo {
    std::string advertisingId, developerDeviceId, bundleId, platform, country, device, osVersion, zdUid,
        facebookId;
};

// One event, as the game's own record (absent value and level read as empty).
using TrackingEvent = Zandor::TrackingEvent;

// The event-batch call and "tracking/xpromo"
struct TrackingMessage {
    std::string bundleId, country, device, platform, zdUid, osVersion, zdSdkVersion;
    std::vector<TrackingEvent> subMessages;
};

// "tracking/impression"
struct TrackingImpressionEvent {
    std::string adUnitId, adUnitName, adUnit, currency;
    double revenue = 0;
    std::string adNetwork, placement;
    std::int32_t adgroupPriority = -1;
    std::string country, precision;
    std::int32_t impressions = 1;
    std::string date;
    double timestamp = 0;
    std::string advertisingId, advertisingIdType, userId, mediation, platform, bundleId;
};

// The configuration call
struct RemoteConfigRequestInfo {
    std::string bundleId, zdUid, platform;
    std::int32_t buildNumber = 0;
};

// "rc/build"
struct VersionData {
    std::string bundleId, platform;
};

// "player/promo/fetch/v2"
struct CrossPromoRequest {
    std::string zdUid, platform, bundleId;
};

// "player/push/registration"
struct PushRegisterParams {
    std::string token, platform, zdUid, bundleId, country;
};

// Batches are small (the game sends at most five events); this bounds the work of one request.
constexpr std::size_t MAX_EVENTS_PER_BATCH = 100;

std::optional<AuthenInfo> ReadAuthenInfo(const Json& body, std::string& reason);
std::optional<TrackingMessage> ReadTrackingMessage(const Json& body, std::string& reason);
std::optional<TrackingImpressionEvent> ReadImpression(const Json& body, std::string& reason);
std::optional<RemoteConfigRequestInfo> ReadRemoteConfigRequest(const Json& body, std::string& reason);
std::optional<VersionData> ReadVersionData(const Json& body, std::string& reason);
std::optional<CrossPromoRequest> ReadCrossPromoRequest(const Json& body, std::string& reason);
std::optional<PushRegisterParams> ReadPushRegister(const Json& body, std::string& reason);

}  // namespace BoltfallServer
