/*
 * Holds a flat set of integer settings with built-in defaults and lets a visitor reach them by
 * name through Reflect. A setting that the visitor leaves alone keeps its default.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "src/core/records/RecordLibrary.h"

namespace Zandor {

// Advertising timing, in seconds (NumOfRetry is a count); part of the game configuration.
struct AdsFrequencyDef {
    static constexpr std::string_view kRecordType = "Zandor.AdsFrequencyDef";
    static constexpr std::string_view kRecordLibrary = Zandor::kRecordLibrary;

    std::int32_t DelayLoadBanner = 5;
    std::int32_t DelayLoadRV = 5;
    std::int32_t DelayLoadInt = 30;
    std::int32_t Interstitial = 90;
    std::int32_t RetryTime = 10;
    std::int32_t WaitingTime = 10;
    std::int32_t NumOfRetry = 3;

    // Readers match record members by these names, so changing a string here stops existing data
    // from filling that member.
    template <class V>
    void Reflect(V& v) {
        v("DelayLoadBanner", DelayLoadBanner);
        v("DelayLoadRV", DelayLoadRV);
        v("DelayLoadInt", DelayLoadInt);
        v("Interstitial", Interstitial);
        v("RetryTime", RetryTime);
        v("WaitingTime", WaitingTime);
        v("NumOfRetry", NumOfRetry);
    }

    bool operator==(const AdsFrequencyDef&) const = default;
};

}  // namespace Zandor
