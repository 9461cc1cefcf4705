/*
 * Plain data records for the JSON exchanged with the server, with no logic of their own. A record
 * lists its fields in Reflect, which hands a visitor the key and a reference to the member, so the
 * visitor decides what is done with them. Fields are visited in the order of the v(...) calls, so
 * a new one has to be added both as a member and in Reflect. Strings without a default start
 * empty.
 */
#pragma once

// The bodies and answers of the calls to the maker's server. JSON keys are the field names, in
// declaration order, as the server reads them.

#include <cstdint>
#include <string>
#include <vector>

#include "src/core/records/TrackingEvent.h"

namespace Zandor {

struct AuthenInfo {
    std::string advertisingId;
    std::string developerDeviceId;
    std::string bundleId;
    std::string platform;
    std::string country;
    std::string device;
    std::string osVersion;
    std::string zdUid;
    std::string facebookId;

    // Not const, because the visitor receives mutable references; it cannot be called on a const
    // record.
    template <class V>
    void Reflect(V& v) {
        v("advertisingId", advertisingId);
        v("developerDeviceId", developerDeviceId);
        v("bundleId", bundleId);
        v("platform", platform);
        v("country", country);
        v("device", device);
        v("osVersion", osVersion);
        v("zdUid", zdUid);
        v("facebookId", facebookId);
    }
};

// One batch of events with the device and user they came from. TrackingManager::PostBatch fills it
// but leaves zdSdkVersion alone, so the default below is what goes out.
struct TrackingMessage {
    std::string bundleId;
    std::string country;
    std::string device;
    std::string platform;
    std::string zdUid;
    std::string osVersion;
    std::string zdSdkVersion = "0.7.9_sub";
    std::vector<TrackingEvent> subMessages;

    template <class V>
    void Reflect(V& v) {
        v("bundleId", bundleId);
        v("country", country);
        v("device", device);
        v("platform", platform);
        v("zdUid", zdUid);
        v("osVersion", osVersion);
        v("zdSdkVersion", zdSdkVersion);
        // The events nest as a list of records, so the visitor must also accept a vector of
        // TrackingEvent.
        v("subMessages", subMessages);
    }
};

struct RemoteConfigRequestInfo {
    std::string bundleId;
    std::string zdUid;
    std::string platform;
    // The initialiser keeps a number the caller did not set from being indeterminate.
    std::int32_t buildNumber = 0;

    template <class V>
    void Reflect(V& v) {
        v("bundleId", bundleId);
        v("zdUid", zdUid);
        v("platform", platform);
        v("buildNumber", buildNumber);
    }
};

// The answer of the configuration and store-version calls.
struct ResponseData {
    std::string message;

    template <class V>
    void Reflect(V& v) {
        v("message", message);
    }
};

struct VersionData {
    std::string bundleId;
    // Preset, so a caller asking about this platform fills in just bundleId.
    std::string platform = "android";

    template <class V>
    void Reflect(V& v) {
        v("bundleId", bundleId);
        v("platform", platform);
    }
};

struct CrossPromoRequest {
    std::string zdUid;
    std::string platform;
    std::string bundleId;

    template <class V>
    void Reflect(V& v) {
        v("zdUid", zdUid);
        v("platform", platform);
        v("bundleId", bundleId);
    }
};

// One campaign of the maker's other games.
struct CrossPromoResponse {
    std::string imageLink;
    std::string clickedLink;
    std::string name;
    std::string impressionLink;
    std::string campaignId;
    std::string bundleId;
    std::string appId;
    std::string resolution;

    template <class V>
    void Reflect(V& v) {
        v("imageLink", imageLink);
        v("clickedLink", clickedLink);
        v("name", name);
        v("impressionLink", impressionLink);
        v("campaignId", campaignId);
        v("bundleId", bundleId);
        v("appId", appId);
        v("resolution", resolution);
    }
};

struct PushRegisterParams {
    std::string token;
    // Preset to a push service, unlike TrackingMessage, whose platform is filled with the
    // device's.
    std::string platform = "FCM";
    std::string zdUid;
    std::string bundleId;
    std::string country;

    template <class V>
    void Reflect(V& v) {
        v("token", token);
        v("platform", platform);
        v("zdUid", zdUid);
        v("bundleId", bundleId);
        v("country", country);
    }
};

}  // namespace Zandor
