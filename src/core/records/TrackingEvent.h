#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/core/records/RecordLibrary.h"

namespace Zandor {

// One tracked event: queued in memory, kept across runs in "tracking.bin" as a list, and sent to
// the server as JSON. `value` and `level` may be absent (null in the file, "" in JSON).
struct TrackingEvent {
    static constexpr std::string_view kRecordType = "Zandor.TrackingEvent";
    static constexpr std::string_view kRecordLibrary = Zandor::kRecordLibrary;

    std::string eventName;
    std::optional<std::string> value;
    std::int64_t timeInMs = 0;
    std::string id;
    std::string cfgId;
    std::string appVersion;
    std::optional<std::string> level;

    template <class V>
    void Reflect(V& v) {
        v("eventName", eventName);
        v("value", value);
        v("timeInMs", timeInMs);
        v("id", id);
        v("cfgId", cfgId);
        v("appVersion", appVersion);
        v("level", level);
    }

    bool operator==(const TrackingEvent&) const = default;
};

}  // namespace Zandor
