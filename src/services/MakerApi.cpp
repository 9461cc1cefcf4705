/*
 * Builds the web requests the services send and sorts their results. Post joins the base address
 * and a path and adds the token and body, while Get takes a full address; both cap the answer size
 * and the redirects and leave sending to the caller. After the request has ended, Classify reduces
 * it to one of three outcomes.
 */
#include "src/services/MakerApi.h"

#include <charconv>

#include "engine/net/WebRequest.h"
#include "src/core/Logger.h"
#include "src/core/Utils.h"
#include "src/services/GameInfo.h"
#include "src/services/NativeServices.h"

namespace Zandor {

bool MakerApi::IsReachable(const GameInfo& info) {
    return !info.ApiUrl().empty() && NativeServices::IsInternetConnected();
}

bool MakerApi::IsReachable(const GameInfo* info) {
    return info && IsReachable(*info);
}

std::shared_ptr<engine::WebRequest> MakerApi::Post(const GameInfo& info, std::string_view path,
                                                   const std::string& body, int timeout) {
    // Plain joining: "host/" and "rc/build" give "host/rc/build", so the path must not start with
    // a slash.
    const std::string url = info.ApiUrl() + std::string(path);
    const std::string token = info.Token();
    Logger::Info("Request to : " + url, Logger::TAG);
    auto request =
        Utils::GetRequest(url, "POST", token.empty() ? std::nullopt : std::optional<std::string>(token),
                          std::vector<std::uint8_t>(body.begin(), body.end()), timeout);
    request->SetMaxResponseBytes(kMaxAnswerBytes);
    request->SetRedirectLimit(kRedirectLimit);
    return request;
}

std::shared_ptr<engine::WebRequest> MakerApi::Get(const std::string& url, std::size_t maxBytes, int timeout) {
    Logger::Info("Request to : " + url, Logger::TAG);
    auto request = engine::WebRequest::Create(url, "GET");
    request->SetMaxResponseBytes(maxBytes);
    request->SetRedirectLimit(kRedirectLimit);
    request->SetTimeout(timeout);
    return request;
}

MakerApi::Outcome MakerApi::Classify(const engine::WebRequest& request) {
    if (request.result() != engine::WebResult::Success) return Outcome::Failed;
    // A completed request with status 204, for instance, is Other and not Success.
    return request.responseCode() == 200 ? Outcome::Success : Outcome::Other;
}

bool MakerApi::ParseWhole(const std::string& text, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts "-5" but rejects " 12" and "+12", and reports an overflow through ec. For
    // "12a" it stops at the "a", so p differs from end and the result is false, yet out already
    // holds 12; use out only after true.
    const auto [p, ec] = std::from_chars(begin, end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

std::string MakerApi::FailureText(const engine::WebRequest& request, std::string_view message) {
    // No separators are added, so the message must bring its own spaces.
    return std::to_string(request.responseCode()) + std::string(message) + request.error();
}

}  // namespace Zandor
