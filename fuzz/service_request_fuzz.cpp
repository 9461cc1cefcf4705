// Request bodies of the service API from anyone: the checked reader either refuses a body with a
// reason or gives records within their caps; it never throws and never crashes.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/ApiRecords.h"
#include "server/JsonInput.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Within(const std::string& s, std::size_t cap) {
    return s.size() <= cap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace BoltfallServer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto body = ParseJson(text, {}, reason);
    if (!body) {
        Check(!reason.empty());
        return 0;
    }
    reason.clear();
    if (auto m = ReadTrackingMessage(*body, reason)) {
        Check(!m->zdUid.empty() && Within(m->zdUid, FieldReader::MAX_STRING));
        Check(!m->subMessages.empty() && m->subMessages.size() <= MAX_EVENTS_PER_BATCH);
        for (const auto& e : m->subMessages)
            Check(!e.eventName.empty() && e.timeInMs >= 0);
    } else {
        Check(!reason.empty());
    }
    // Every other reader either reads the body or says why not.
    auto refusesWithReason = [&](auto read) {
        reason.clear();
        if (!read(*body, reason)) Check(!reason.empty());
    };
    refusesWithReason(ReadAuthenInfo);
    refusesWithReason(ReadImpression);
    refusesWithReason(ReadRemoteConfigRequest);
    refusesWithReason(ReadVersionData);
    refusesWithReason(ReadCrossPromoRequest);
    refusesWithReason(ReadPushRegister);
    return 0;
}
