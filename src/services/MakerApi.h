#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/JsonRecord.h"

namespace engine {
class WebRequest;
}

namespace Zandor {

class GameInfo;

// The envelope every call to the maker's server shares: base address + path, "POST", the
// "Zandor-Token" header when a token is set, a JSON body, a time-out per call. Answers are small
// JSON texts, so bodies are capped and redirects are few: a server that sends more, or sends the
// client round in circles, fails the call instead of holding memory or the frame.
class MakerApi {
  public:
    static constexpr int kTimeout = 5;
    static constexpr int kImpressionTimeout = 30;
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{16} << 20;
    static constexpr int kRedirectLimit = 5;

    // The services talk to the server only when one is configured and the device is connected.
    static bool IsReachable(const GameInfo& info);
    static bool IsReachable(const GameInfo* info);

    // A prepared, unsent POST of body (JSON text; none when empty) to the base address + path,
    // announced with the debug line "Request to : " + address.
    static std::shared_ptr<engine::WebRequest> Post(const GameInfo& info, std::string_view path,
                                                    const std::string& body, int timeout);
    template <class T>
    static std::shared_ptr<engine::WebRequest> PostRecord(const GameInfo& info, std::string_view path,
                                                          const T& record, int timeout) {
        return Post(info, path, engine::JsonRecord::ToText(record), timeout);
    }
    // A prepared, unsent GET of a full address with no header and no body (configuration files,
    // pictures, campaign pings), with the same caps. These have no time-out of their own on the
    // platform; here they get one, since a server that never answers the configuration file
    // would otherwise hold the start of the game for ever.
    static constexpr int kDownloadTimeout = 30;
    static std::shared_ptr<engine::WebRequest> Get(const std::string& url,
                                                   std::size_t maxBytes = kMaxAnswerBytes,
                                                   int timeout = kDownloadTimeout);

    enum class Outcome {
        Failed,   // network error, HTTP error status, or an answer that could not be taken in
        Success,  // status 200
        Other,    // any other status: the call ends without effect
    };
    static Outcome Classify(const engine::WebRequest& request);
    // A whole decimal number filling `text` (build numbers in settings and answers).
    static bool ParseWhole(const std::string& text, long long& out);

    // The failure line: response code, the caller's message, the error text.
    static std::string FailureText(const engine::WebRequest& request, std::string_view message);
};

}  // namespace Zandor
