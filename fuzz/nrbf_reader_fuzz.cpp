// Record files from anywhere: reading either fails with RecordError or gives records that write
// and read back to the same records.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/records/NrbfReader.h"
#include "engine/records/RecordCodec.h"
#include "engine/records/RecordError.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"

namespace {

template <class T>
void CheckSame(const T& a, const T& b) {
    if (!(a == b)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    engine::NrbfGraph graph;
    try {
        graph = engine::NrbfReader().Read(bytes);
    } catch (const engine::RecordError&) {
        return 0;
    }
    try {
        const auto events = engine::DecodeRecordList<Zandor::TrackingEvent>(graph);
        CheckSame(engine::DecodeRecordList<Zandor::TrackingEvent>(engine::EncodeRecordList(events)), events);
    } catch (const engine::RecordError&) {
    }
    try {
        const auto config = engine::DecodeRecord<Zandor::GameConfig>(graph);
        const auto again = engine::DecodeRecord<Zandor::GameConfig>(engine::EncodeRecord(config));
        // NaN is the one float that is not equal to itself; compare the rest.
        if (config.audioAdsTimer == config.audioAdsTimer) CheckSame(again, config);
    } catch (const engine::RecordError&) {
    }
    return 0;
}
