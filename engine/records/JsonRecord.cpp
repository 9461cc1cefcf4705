/*
 * Supports the JSON templates with the parts that need no template: parsing text under a size
 * limit, preparing floats for output, and raising RecordError with the key path.
 */
#include "engine/records/JsonRecord.h"

#include <charconv>
#include <system_error>

namespace engine::json_detail {

namespace {
// Record texts are configuration and small queues; anything this large is not one of ours.
constexpr std::size_t kMaxTextSize = 16u << 20;
}  // namespace

// Goes through text: 0.2f prints as "0.2", which reads back as the double 0.2, while plain
// widening would give 0.20000000298023224.
double FloatForJson(float f) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = f;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, d);
    return d;
}

void Fail(const std::string& path, std::string_view what) {
    if (path.empty()) throw RecordError("JSON record: " + std::string(what));
    throw RecordError("JSON record: " + path + ": " + std::string(what));
}

Json Parse(std::string_view text) {
    // Exactly 16777216 bytes still pass.
    if (text.size() > kMaxTextSize) Fail("", "text larger than " + std::to_string(kMaxTextSize) + " bytes");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        Fail("", e.what());
    }
}

}  // namespace engine::json_detail
