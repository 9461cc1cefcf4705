/*
 * Converts tracking events and the game configuration to bytes and back through the engine's
 * record codec. Events use the list form and the configuration the single-record form, so each
 * decoder must get bytes from its own encoder.
 */
#include "src/core/records/RecordFiles.h"

#include "engine/records/RecordCodec.h"

namespace Zandor::RecordFiles {

std::vector<std::uint8_t> EncodeTrackingEvents(const std::vector<TrackingEvent>& events) {
    return engine::EncodeRecordList(events);
}

std::vector<TrackingEvent> DecodeTrackingEvents(std::span<const std::uint8_t> bytes) {
    return engine::DecodeRecordList<TrackingEvent>(bytes);
}

std::vector<std::uint8_t> EncodeGameConfig(const GameConfig& config) {
    return engine::EncodeRecord(config);
}

GameConfig DecodeGameConfig(std::span<const std::uint8_t> bytes) {
    return engine::DecodeRecord<GameConfig>(bytes);
}

}  // namespace Zandor::RecordFiles
