#pragma once

// The game's record files in memory form: encode and decode the two kinds of content they hold.
// Decoding throws engine::RecordError for anything that is not such a file.

#include <cstdint>
#include <span>
#include <vector>

#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"

namespace Zandor::RecordFiles {

std::vector<std::uint8_t> EncodeTrackingEvents(const std::vector<TrackingEvent>& events);
std::vector<TrackingEvent> DecodeTrackingEvents(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeGameConfig(const GameConfig& config);
GameConfig DecodeGameConfig(std::span<const std::uint8_t> bytes);

}  // namespace Zandor::RecordFiles
