/*
 * Runs requests over libcurl's multi interface and reads file addresses from disk, then ends each
 * with a result and a message. Start sorts a request by scheme into one of two lists, whose shared
 * pointers keep it alive while curl holds only a raw pointer to it. Pump serves the file reads
 * first, then lets curl advance the transfers; the callbacks pass body and headers to the request
 * during that step. Finished transfers go through FinishTransfer, which reads what it needs from
 * the curl handle, releases it and only then calls Finish.
 */
#include "engine/net/WebRequestSystem.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Paths.h"

namespace engine {
namespace {

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}
CURL* Easy(void* e) {
    return static_cast<CURL*>(e);
}

std::string Scheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Prefers the specific text curl wrote for this transfer and falls back to the generic text for
// the code when the buffer is empty. Going through c_str() stops at the first NUL; copying the
// whole string would carry its zero padding into messages.
std::string CurlText(CURLcode code, const std::string& buffer) {
    const char* detail = buffer.c_str();  // NUL-terminated inside its CURL_ERROR_SIZE storage
    return *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
}

std::string SizeCapText(std::size_t cap) {
    return "Response body exceeds the limit of " + std::to_string(cap) + " bytes";
}

}  // namespace

WebRequestSystem::WebRequestSystem() {
    // curl's global setup is per process, while several systems may be constructed, so only the
    // first constructor runs it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("WebRequestSystem: curl_multi_init failed; every request will fail");
}

// Abort erases from the member lists through Release, so the loop walks a copy. The multi handle
// goes last, once the easy handles have been detached from it.
WebRequestSystem::~WebRequestSystem() {
    // End what is still in flight, so that nobody waits for an answer that can no longer come.
    auto pending = transfers_;
    pending.insert(pending.end(), fileReads_.begin(), fileReads_.end());
    for (auto& request : pending)
        Abort(*request);
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

void WebRequestSystem::Start(std::shared_ptr<WebRequest> request) {
    const auto keep = request;  // outlives the list entry if starting fails
    WebRequest& r = *request;
    const std::string scheme = Scheme(r.url_);
    // File addresses need no curl handle, so this test comes before the one on multi_. The read
    // itself waits for the next Pump.
    if (scheme == "file") {
        r.system_ = this;
        fileReads_.push_back(std::move(request));
        return;
    }
    if (scheme != "http" && scheme != "https") {
        r.Finish(WebResult::ConnectionError, "Unsupported protocol in address '" + r.url_ + "'");
        return;
    }
    if (!multi_) {
        r.Finish(WebResult::ConnectionError, "The network layer is not available");
        return;
    }
    // Listed before it is started, so that the failure path can use the same Release as a finished
    // transfer. The reference r stays valid after the move because keep still owns the object.
    transfers_.push_back(std::move(request));
    if (!StartTransfer(r)) {
        Release(r);
        r.Finish(WebResult::ConnectionError, "Cannot start the request: " + r.curlError_);
    }
}

// Builds the curl handle for a request and hands it to the multi handle; network activity begins
// with a later Pump. On false, the handle and header list may be partly set up and stay stored in
// the request, and the caller must call Release.
bool WebRequestSystem::StartTransfer(WebRequest& r) {
    CURL* easy = curl_easy_init();
    r.system_ = this;
    r.easy_ = easy;
    // curl writes its error text straight into this string's storage, so it must not be resized
    // while the handle is in use.
    r.curlError_.assign(CURL_ERROR_SIZE + 1, '\0');
    if (!easy) {
        r.curlError_ = "curl_easy_init failed";
        return false;
    }
    bool ok = true;
    // After the first refusal the remaining options are skipped and ok stays false.
    // curl_easy_setopt is variadic and converts nothing, which is why numbers are cast to exactly
    // long or curl_off_t at the calls.
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_ERRORBUFFER, r.curlError_.data());
    set(CURLOPT_PRIVATE, static_cast<void*>(&r));
    set(CURLOPT_URL, r.url_.c_str());
    // Only the web protocols, also where a redirect points: a server must not be able to send us to
    // file://, ftp:// or the like.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(r.redirectLimit_));
    set(CURLOPT_TIMEOUT, static_cast<long>(r.timeout_ > 0 ? r.timeout_ : WebRequest::kDefaultTimeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(r.connectTimeout_));
    set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(r.stallBytesPerSecond_));
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.stallSeconds_));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_ACCEPT_ENCODING, "");  // the cap below applies to the decoded bytes
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes_));
    set(CURLOPT_USERAGENT, "Boltfall/0.1");
    set(CURLOPT_WRITEFUNCTION, &WebRequestSystem::WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&r));
    set(CURLOPT_HEADERFUNCTION, &WebRequestSystem::WriteHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&r));

    const bool hasBody = !r.upload_.empty();
    // A GET with upload data misses this branch and ends in the last one, where it is sent as a
    // custom "GET" carrying a body.
    if (r.method_ == "GET" && !hasBody) {
        set(CURLOPT_HTTPGET, 1L);
    } else if (r.method_ == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else {
        if (r.method_ == "POST") {
            set(CURLOPT_POST, 1L);
        } else {
            set(CURLOPT_CUSTOMREQUEST, r.method_.c_str());
        }
        // curl does not copy the post fields, so upload_ must stay unchanged until the handle is
        // released. A POST without data passes an empty string and size 0; with no fields set,
        // curl would ask its read callback for the body.
        if (hasBody || r.method_ == "POST") {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.upload_.size()));
            set(CURLOPT_POSTFIELDS,
                hasBody ? static_cast<const void*>(r.upload_.data()) : static_cast<const void*>(""));
        }
    }

    curl_slist* headers = nullptr;
    auto add = [&](const std::string& line) {
        // On failure curl_slist_append returns null and leaves the old list intact, so headers
        // keeps its value and can still be freed.
        curl_slist* next = curl_slist_append(headers, line.c_str());
        if (!next)
            ok = false;
        else
            headers = next;
    };
    for (const auto& [name, value] : r.requestHeaders_)
        add(name + ": " + value);
    // Uploads default to raw bytes rather than curl's form encoding, and a request without a body
    // carries no content type; no "100-continue" round trip either.
    if (r.GetRequestHeader("Content-Type").empty())
        add(hasBody ? "Content-Type: application/octet-stream" : "Content-Type:");
    // A name with nothing after the colon makes curl leave out the header it would otherwise add
    // itself.
    add("Expect:");
    // Stored before the option is set and whether or not ok holds, because curl does not take
    // ownership of the list and Release has to free it.
    r.headerList_ = headers;
    set(CURLOPT_HTTPHEADER, headers);

    if (!ok) {
        if (!r.curlError_[0]) r.curlError_ = "an option was refused";
        return false;
    }
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        r.curlError_ = "curl_multi_add_handle failed";
        return false;
    }
    return true;
}

// Undoes StartTransfer, complete or partial, and takes the request off both lists. The easy handle
// leaves the multi handle before its cleanup, and the header list is freed only after the handle
// that refers to it. Dropping the list entry may drop the last reference, so callers hold their
// own shared pointer.
void WebRequestSystem::Release(WebRequest& r) {
    if (r.easy_) {
        if (multi_) curl_multi_remove_handle(Multi(multi_), Easy(r.easy_));
        curl_easy_cleanup(Easy(r.easy_));
        r.easy_ = nullptr;
    }
    if (r.headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(r.headerList_));
        r.headerList_ = nullptr;
    }
    r.system_ = nullptr;
    auto drop = [&](std::vector<std::shared_ptr<WebRequest>>& list) {
        std::erase_if(list, [&](const std::shared_ptr<WebRequest>& p) { return p.get() == &r; });
    };
    drop(transfers_);
    drop(fileReads_);
}

// Works for a running transfer and for a queued file read alike. The request is already detached
// from the system when Finish is called.
void WebRequestSystem::Abort(WebRequest& r) {
    auto keep = r.shared_from_this();  // Release drops the system's reference
    Release(r);
    r.Finish(WebResult::ConnectionError, "Request aborted");
}

void WebRequestSystem::Pump(int waitMs) {
    if (!fileReads_.empty()) {
        // The queue is moved out first, so a file request started while these are being finished
        // joins the emptied list and waits for the next Pump instead of disturbing this loop.
        auto reads = std::move(fileReads_);
        fileReads_.clear();
        for (auto& r : reads) {
            r->system_ = nullptr;
            ReadFile(*r);
        }
    }
    // Without transfers there is nothing to wait for, and curl_multi_poll would sleep for the
    // whole of waitMs.
    if (transfers_.empty() || !multi_) return;
    if (waitMs > 0) curl_multi_poll(Multi(multi_), nullptr, 0, waitMs, nullptr);
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied now because the message is no longer valid once FinishTransfer has removed the
        // handle.
        const CURLcode code = msg->data.result;
        void* user = nullptr;
        // Gets back the request pointer that StartTransfer stored with CURLOPT_PRIVATE.
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
        if (user) FinishTransfer(*static_cast<WebRequest*>(user), static_cast<int>(code));
    }
}

// Maps curl's result code and the flags on the request to a WebResult and a message. The status
// must be read before Release destroys the easy handle.
void WebRequestSystem::FinishTransfer(WebRequest& r, int curlCode) {
    auto keep = r.shared_from_this();
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(Easy(r.easy_), CURLINFO_RESPONSE_CODE, &status);
    // Zero means that no response status was received, so the request's own value is left alone.
    if (status > 0) r.responseCode_ = status;
    const std::string detail = CurlText(code, r.curlError_);
    Release(r);

    WebResult result = WebResult::Success;
    std::string message;
    if (code == CURLE_OK) {
        // curl counts any complete HTTP exchange as a success, so a 404 arrives here with CURLE_OK
        // and becomes a ProtocolError with the status line as its message.
        if (r.responseCode_ >= 400) {
            result = WebResult::ProtocolError;
            message = r.statusLine_.empty() ? "HTTP error " + std::to_string(r.responseCode_) : r.statusLine_;
        }
    } else if (r.overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
        // Tested before the handler and connection cases: stopping an oversized body from
        // WriteBody reaches curl as a mere write error, and the flag tells the real reason.
        result = WebResult::DataProcessingError;
        message = SizeCapText(r.maxResponseBytes_);
    } else if (r.handlerFailed_) {
        result = WebResult::DataProcessingError;
        message = r.handler_ && !r.handler_->error().empty() ? r.handler_->error()
                                                             : "The download handler refused the data";
    } else {
        result = WebResult::ConnectionError;
        switch (code) {
            case CURLE_OPERATION_TIMEDOUT:
                // curl reports the stall limit as a time-out too; its own text tells them apart.
                message = detail.find("too slow") != std::string::npos
                              ? "Transfer stalled: fewer than " + std::to_string(r.stallBytesPerSecond_) +
                                    " bytes per second for " + std::to_string(r.stallSeconds_) + " s"
                              : "Request timeout";
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                message = "Cannot resolve destination host";
                break;
            case CURLE_COULDNT_CONNECT:
                message = "Cannot connect to destination host";
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                message = "Redirect limit exceeded";
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
                // Start has already checked the first address, so this typically comes from a
                // redirect, for example to an ftp address.
                message = "Unsupported protocol: " + detail;
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
                message = "Unable to complete SSL connection: " + detail;
                break;
            case CURLE_BAD_CONTENT_ENCODING:
                // The server was reached and did answer, so this is a fault of the data rather
                // than of the connection.
                result = WebResult::DataProcessingError;
                message = "Cannot decode the response: " + detail;
                break;
            default:
                message = detail;
                break;
        }
    }
    r.Finish(result, std::move(message));
}

std::size_t WebRequestSystem::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    // A short count makes curl end the transfer with a write error, mapped in FinishTransfer.
    return r.OnBody(reinterpret_cast<const std::uint8_t*>(data), n) ? n : 0;
}

std::size_t WebRequestSystem::WriteHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    // curl's header data is not NUL-terminated, so the length goes along with it.
    r.OnHeaderLine(std::string_view(data, n));
    return n;
}

// File addresses read the packaged assets folder, which other targets keep inside the application
// package. Nothing outside that folder is served: an address can come from a server's answer.
void WebRequestSystem::ReadFile(WebRequest& r) {
    auto keep = r.shared_from_this();
    const std::string path = Paths::PathFromFileUrl(r.url_);
    if (path.empty()) {
        r.Finish(WebResult::ConnectionError, "Malformed file address '" + r.url_ + "'");
        return;
    }
    const std::string root = Paths::PackagedAssetsPath();
    if (root.empty() || !Paths::IsInside(path, root)) {
        Log::Error("WebRequest: refused to read '" + path +
                   "': file addresses may only name the packaged assets folder");
        r.Finish(WebResult::ConnectionError, "Access to '" + path + "' is refused");
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.Finish(WebResult::ConnectionError, "Cannot open '" + path + "': " + std::strerror(errno));
        return;
    }
    struct stat st {};
    WebResult result = WebResult::Success;
    std::string message;
    // A directory can be opened read-only too, so the type is checked, and on the open descriptor
    // so that it describes the very file being read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = WebResult::ConnectionError;
        message = "Cannot read '" + path + "': not a file";
    } else if (static_cast<std::uint64_t>(st.st_size) > r.maxResponseBytes_) {
        result = WebResult::DataProcessingError;
        message = SizeCapText(r.maxResponseBytes_);
    } else {
        // Announced before the first OnBody call, so the expected size is known while data
        // arrives.
        r.expectedBytes_ = st.st_size;
        std::uint8_t buffer[64 * 1024];
        bool started = false;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any data came; try again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = WebResult::ConnectionError;
                message = "Cannot read '" + path + "': " + std::strerror(errno);
                break;
            }
            // An empty file still gets one OnBody call with zero bytes, since started is false on
            // its first read. A file of 150000 bytes arrives as 65536, 65536 and 18928, and the
            // next read returns 0 and ends the loop here.
            if (n == 0 && started) break;
            started = true;
            if (!r.OnBody(buffer, static_cast<std::size_t>(n))) {
                result = WebResult::DataProcessingError;
                message = r.overCap_ ? SizeCapText(r.maxResponseBytes_)
                                     : (r.handler_ && !r.handler_->error().empty()
                                            ? r.handler_->error()
                                            : "The download handler refused the data");
                break;
            }
            if (n == 0) break;
        }
    }
    ::close(fd);
    // A file has no HTTP status, so a complete read reports the one of a successful web request.
    if (result == WebResult::Success) r.responseCode_ = 200;
    r.Finish(result, std::move(message));
}

}  // namespace engine
