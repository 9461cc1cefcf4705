/*
 * Holds the values of one impression as plain fields, with defaults for what a sender leaves
 * unset, and lets Reflect pass them by name to a visitor.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Zandor {

// One ad impression as the maker's server receives it ("tracking/impression").
struct TrackingImpressionEvent {
    std::string adUnitId;
    std::string adUnitName;
    std::string adUnit;
    std::string currency;
    double revenue = 0;
    std::string adNetwork;
    std::string placement;
    // Starts at -1, which keeps an unset priority distinct from a priority of 0.
    std::int32_t adgroupPriority = -1;
    std::string country;
    std::string precision;
    std::int32_t impressions = 1;
    std::string date;
    double timestamp = 0;
    std::string advertisingId;
    std::string advertisingIdType;
    std::string userId;
    std::string mediation = "vexo";
    std::string platform = "android";
    std::string bundleId;

    // The visitor receives the fields themselves and can read or change them. A new field needs a
    // line here to be visited, and renaming a key string changes the name the visitor sees,
    // whatever the member is called.
    template <class V>
    void Reflect(V& v) {
        v("adUnitId", adUnitId);
        v("adUnitName", adUnitName);
        v("adUnit", adUnit);
        v("currency", currency);
        v("revenue", revenue);
        v("adNetwork", adNetwork);
        v("placement", placement);
        v("adgroupPriority", adgroupPriority);
        v("country", country);
        v("precision", precision);
        v("impressions", impressions);
        v("date", date);
        v("timestamp", timestamp);
        v("advertisingId", advertisingId);
        v("advertisingIdType", advertisingIdType);
        v("userId", userId);
        v("mediation", mediation);
        v("platform", platform);
        v("bundleId", bundleId);
    }
};

}  // namespace Zandor
