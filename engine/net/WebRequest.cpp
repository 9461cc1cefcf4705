/*
 * Carries one web request from its settings to its result. Setters change it until sent_ is set;
 * Send then creates the operation the caller waits on and hands the request to a WebRequestSystem.
 * Response data comes back through OnHeaderLine, which records status, headers and announced
 * length, and OnBody, which enforces the size cap and feeds the download handler. Finish closes
 * the request by setting result_, from which isDone and the operation take their answer.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebRequestSystem.h"

namespace engine {
namespace {

// The sizes must be compared first, because std::equal reads as many characters from b as a has.
// The casts to unsigned char are needed because tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// RFC 9110 token characters: header names and methods.
bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        if (std::isalnum(c)) continue;
        if (std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

// Also strips the CR and LF that end a raw header line, but at the back only.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Gives data() something to refer to when there is no memory buffer; a reference to a local vector
// would dangle.
const std::vector<std::uint8_t> kNoBytes;

}  // namespace

const char* ToString(WebResult result) {
    switch (result) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), handler_(std::make_unique<DownloadHandlerBuffer>()) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    // The constructor is private, so make_shared cannot be used. The request starts as "GET" so
    // that SetMethod has a valid method to keep when the caller's is refused: "ge t" is logged and
    // leaves GET.
    auto request = std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
    request->SetMethod(std::move(method));
    return request;
}

// Guards every setter. Once the request is sent a change is logged and dropped, so the settings
// stay as they were when the transfer started.
bool WebRequest::CheckNotSent(const char* what) const {
    if (!sent_) return true;
    Log::Error(std::string("WebRequest: ") + what + " of '" + url_ + "' after it was sent; ignored");
    return false;
}

void WebRequest::SetUrl(std::string url) {
    if (CheckNotSent("SetUrl")) url_ = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
    if (!CheckNotSent("SetMethod")) return;
    // Upper-casing comes before the check, so "post" is stored as "POST".
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!IsToken(method)) {
        Log::Error("WebRequest: '" + method + "' is not a valid HTTP method; keeping " + method_);
        return;
    }
    method_ = std::move(method);
}

bool WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!CheckNotSent("SetRequestHeader")) return false;
    if (!IsToken(name)) {
        Log::Error("WebRequest: '" + std::string(name) + "' is not a valid header name; header not set");
        return false;
    }
    // The explicit length 3 is needed: built from the literal alone, the view would end at the NUL
    // and not search for it.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        Log::Error("WebRequest: the value of header '" + std::string(name) +
                   "' contains a line break or NUL; header not set");
        return false;
    }
    // Replacing keeps the name's first spelling and its place in the list: setting "accept" after
    // "Accept" changes only the value.
    for (auto& [n, v] : requestHeaders_)
        if (EqualsNoCase(n, name)) {
            v = std::string(value);
            return true;
        }
    requestHeaders_.emplace_back(std::string(name), std::string(value));
    return true;
}

// An absent header and one with an empty value both give an empty string.
std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : requestHeaders_)
        if (EqualsNoCase(n, name)) return v;
    return {};
}

void WebRequest::SetUploadData(std::vector<std::uint8_t> body) {
    if (CheckNotSent("SetUploadData")) upload_ = std::move(body);
}

// Copies the text, so the caller's buffer need not outlive the call.
void WebRequest::SetUploadData(std::string_view body) {
    SetUploadData(std::vector<std::uint8_t>(body.begin(), body.end()));
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
    if (CheckNotSent("SetDownloadHandler")) handler_ = std::move(handler);
}

void WebRequest::SetTimeout(int seconds) {
    // Negative values are stored as 0, which stands for the default limit.
    if (CheckNotSent("SetTimeout")) timeout_ = std::max(seconds, 0);
}

void WebRequest::SetConnectTimeout(int seconds) {
    if (CheckNotSent("SetConnectTimeout")) connectTimeout_ = std::max(seconds, 1);
}

void WebRequest::SetStallLimit(int bytesPerSecond, int seconds) {
    if (!CheckNotSent("SetStallLimit")) return;
    stallBytesPerSecond_ = std::max(bytesPerSecond, 1);
    stallSeconds_ = std::max(seconds, 1);
}

void WebRequest::SetRedirectLimit(int limit) {
    if (CheckNotSent("SetRedirectLimit")) redirectLimit_ = std::max(limit, 0);
}

void WebRequest::SetMaxResponseBytes(std::size_t bytes) {
    if (CheckNotSent("SetMaxResponseBytes")) maxResponseBytes_ = bytes;
}

std::shared_ptr<WebRequestOperation> WebRequest::Send() {
    if (sent_) return SentAgain();
    World* world = World::Current();
    if (!world) {
        sent_ = true;
        // Even this failure returns an operation. Finish has run by the time the caller gets it,
        // so waiting on it ends at once.
        auto op = std::make_shared<WebRequestOperation>(shared_from_this());
        operation_ = op;
        Log::Error("WebRequest: no running world to send '" + url_ + "'");
        Finish(WebResult::ConnectionError, "No running world to send the request");
        return op;
    }
    return Send(world->GetOrAddSystem<WebRequestSystem>());
}

std::shared_ptr<WebRequestOperation> WebRequest::Send(WebRequestSystem& system) {
    if (sent_) return SentAgain();
    // Set before Start, so the settings are already frozen and a second Send is refused while the
    // system takes the request over.
    sent_ = true;
    auto op = std::make_shared<WebRequestOperation>(shared_from_this());
    // Kept as a weak pointer: the operation owns the request, and a strong pointer back would keep
    // both alive for ever.
    operation_ = op;
    system.Start(shared_from_this());
    return op;
}

std::shared_ptr<WebRequestOperation> WebRequest::SentAgain() {
    Log::Error("WebRequest: '" + url_ + "' was sent already; a request is sent once");
    if (auto op = operation_.lock()) return op;
    // The caller let go of the first operation. A new one serves as well, since it reads its state
    // from the request.
    auto op = std::make_shared<WebRequestOperation>(shared_from_this());
    operation_ = op;
    return op;
}

bool WebRequest::SendBlocking() {
    if (sent_) {
        Log::Error("WebRequest: '" + url_ + "' was sent already; a request is sent once");
        return result_ == WebResult::Success;
    }
    // The private system lives only for this call, and pumping it here replaces the frame loop.
    // The loop ends once Finish has set a result.
    WebRequestSystem system;
    Send(system);
    while (!isDone())
        system.Pump(50);
    return result_ == WebResult::Success;
}

// In flight, the system has to end the transfer. A request not yet sent is finished here and
// marked sent, so it cannot be started later. One that has already ended keeps its result.
void WebRequest::Abort() {
    if (system_) {
        system_->Abort(*this);
    } else if (!sent_) {
        sent_ = true;
        Finish(WebResult::ConnectionError, "Request aborted");
    }
}

// Repeated headers are all stored in order of arrival, and this returns the first.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : responseHeaders_)
        if (EqualsNoCase(n, name)) return v;
    return {};
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.f;
    // Covers an unknown length (-1) and an announced length of 0, which would otherwise be a
    // division by zero.
    if (expectedBytes_ <= 0) return 0.f;
    // With 512 of 2048 bytes received this gives 0.25. The upper bound holds the value at 1 when
    // more bytes arrive than were announced.
    return std::min(
        1.f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(expectedBytes_)));
}

const std::vector<std::uint8_t>& WebRequest::data() const {
    // The cast also yields null when there is no handler, so that case returns the empty vector
    // too.
    if (const auto* buffer = dynamic_cast<const DownloadHandlerBuffer*>(handler_.get()))
        return buffer->data();
    return kNoBytes;
}

std::string WebRequest::text() const {
    const auto& bytes = data();
    return std::string(bytes.begin(), bytes.end());
}

bool WebRequest::OnBody(const std::uint8_t* bytes, std::size_t size) {
    // Begin waits for the first chunk because the headers, and with them the announced length,
    // have been read by then.
    if (!bodyStarted_) {
        bodyStarted_ = true;
        if (handler_ && !handler_->Begin(expectedBytes_)) {
            handlerFailed_ = true;
            return false;
        }
    }
    // The check comes before Receive, so a chunk that would pass the cap is refused whole. With a
    // cap of 100 and 90 bytes taken, a chunk of 20 is not delivered and the count stays at 90.
    if (downloaded_ + size > maxResponseBytes_) {
        overCap_ = true;
        return false;
    }
    downloaded_ += size;
    if (handler_ && size > 0 && !handler_->Receive(bytes, size)) {
        // This flag and overCap_ record why the body was refused, as the return value alone does
        // not tell the two apart.
        handlerFailed_ = true;
        return false;
    }
    return true;
}

void WebRequest::OnHeaderLine(std::string_view line) {
    line = Trim(line);
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        // A new response begins (after a redirect or an interim 1xx): only the last one counts.
        statusLine_ = std::string(line);
        responseHeaders_.clear();
        expectedBytes_ = -1;
        const std::size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            long code = 0;
            const char* first = line.data() + space + 1;
            // from_chars stops at the first character that is not a digit, so "HTTP/1.1 404 Not
            // Found" gives 404.
            if (std::from_chars(first, line.data() + line.size(), code).ec == std::errc() && code > 0)
                responseCode_ = code;
        }
        return;
    }
    // Splitting at the first colon leaves later ones in the value: "X-Time: 10:30" becomes
    // "X-Time" and "10:30". The blank line that ends the headers is skipped.
    const std::size_t colon = line.find(':');
    if (line.empty() || colon == std::string_view::npos) return;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    if (EqualsNoCase(name, "Content-Length")) {
        // A value that does not parse, or is negative, leaves the length unknown.
        std::int64_t n = -1;
        if (std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc() && n >= 0)
            expectedBytes_ = n;
    }
    responseHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::Finish(WebResult result, std::string message) {
    // The first result stands; a later call changes nothing, and the handler's Complete runs only
    // once.
    if (isDone()) return;
    // Complete is called on failure too, with false, so that the handler drops partial data. Its
    // answer counts only after a success: a file that cannot be stored turns Success into
    // DataProcessingError, with the handler's own message if it has one.
    if (handler_ && !handler_->Complete(result == WebResult::Success) && result == WebResult::Success) {
        result = WebResult::DataProcessingError;
        message =
            handler_->error().empty() ? "The download handler could not store the data" : handler_->error();
    }
    result_ = result;
    error_ = result == WebResult::Success ? std::string() : std::move(message);
    if (result != WebResult::Success)
        Log::Warning("WebRequest " + method_ + " " + url_ + ": " + error_ + " (" + ToString(result) + ")");
}

}  // namespace engine
