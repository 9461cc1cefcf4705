// JSON records from anywhere (the server's configuration, the tracking queue): reading either
// fails with RecordError or gives a record that writes and reads back to the same record.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/records/JsonRecord.h"
#include "engine/records/RecordError.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"

namespace {

struct TrackingList {
    std::vector<Zandor::TrackingEvent> array;
    template <class V>
    void Reflect(V& v) {
        v("array", array);
    }
    bool operator==(const TrackingList&) const = default;
};

template <class T>
void RoundTrip(std::string_view text) {
    T record;
    try {
        engine::JsonRecord::FromText(text, record);
    } catch (const engine::RecordError&) {
        return;
    }
    const engine::JsonOptions keepNulls{.nullStringsAsEmpty = false};
    const T again = engine::JsonRecord::FromText<T>(engine::JsonRecord::ToText(record, keepNulls));
    if (!(again == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<Zandor::GameConfig>(text);
    RoundTrip<TrackingList>(text);
    return 0;
}
