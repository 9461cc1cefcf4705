#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/net/DownloadHandler.h"

namespace engine {

class WebRequestSystem;
class WebRequestOperation;

// How a web request ended.
enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      // no usable answer: resolve, connect, TLS, time-out, redirect limit, abort
    ProtocolError,        // the server answered with an HTTP status >= 400
    DataProcessingError,  // the answer could not be taken in: size cap, download handler failure
};
const char* ToString(WebResult result);

// One HTTP(S) request, or a read of a packaged asset through a "file://" address.
//
//   auto request = WebRequest::Create(url, "POST");
//   request->SetRequestHeader("Content-Type", "application/json");
//   request->SetUploadData(body);
//   request->SetTimeout(5);
//   co_await Await(request->Send());
//   if (request->result() == WebResult::Success) Use(request->text());
//
// Sending hands the request to the world's WebRequestSystem, which drives every transfer from the
// frame (never blocking it). A request is sent once; settings are frozen from then on.
//
// Safety: TLS certificates and host names are always verified; only http and https are fetched
// (also across redirects); redirects are limited; the response body is capped in size; connecting,
// stalling and the whole transfer are limited in time even when the caller sets nothing; file
// addresses are served only from inside the packaged assets folder.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    static constexpr int kDefaultRedirectLimit = 10;
    static constexpr std::size_t kDefaultMaxResponseBytes = std::size_t{64} << 20;
    // No request waits for ever: a server that never accepts, never answers or drips its answer
    // ends the request with a connection error. The total limit applies when the caller sets none.
    static constexpr int kDefaultTimeoutSeconds = 120;
    static constexpr int kDefaultConnectTimeoutSeconds = 15;
    static constexpr int kDefaultStallBytesPerSecond = 64;
    static constexpr int kDefaultStallSeconds = 20;

    // A request with a memory download buffer (DownloadHandlerBuffer).
    static std::shared_ptr<WebRequest> Create(std::string url, std::string method = "GET");
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // --- settings (before Send; later calls are refused and logged) ---
    void SetUrl(std::string url);
    const std::string& url() const { return url_; }
    void SetMethod(std::string method);
    const std::string& method() const { return method_; }
    // Refuses (false, error logged) names that are not HTTP tokens and values holding CR, LF or
    // NUL, which would let a value smuggle in further headers. A second call replaces the value.
    bool SetRequestHeader(std::string_view name, std::string_view value);
    std::string GetRequestHeader(std::string_view name) const;
    void SetUploadData(std::vector<std::uint8_t> body);
    void SetUploadData(std::string_view body);
    const std::vector<std::uint8_t>& uploadData() const { return upload_; }
    // nullptr: the body is read and dropped (still counted against the size cap).
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler* downloadHandler() const { return handler_.get(); }
    // Whole seconds for the whole transfer; 0 (or negative) means kDefaultTimeoutSeconds.
    void SetTimeout(int seconds);
    int timeout() const { return timeout_; }  // as set: 0 when the default applies
    // Whole seconds to get a connection (name resolution and TLS included); at least 1.
    void SetConnectTimeout(int seconds);
    int connectTimeout() const { return connectTimeout_; }
    // Ends the transfer when fewer than bytesPerSecond arrive (or leave) for `seconds` in a row,
    // whether the server is silent or drips; both at least 1.
    void SetStallLimit(int bytesPerSecond, int seconds);
    int stallBytesPerSecond() const { return stallBytesPerSecond_; }
    int stallSeconds() const { return stallSeconds_; }
    // Redirects followed at most; one more ends in a connection error. 0 follows none.
    void SetRedirectLimit(int limit);
    int redirectLimit() const { return redirectLimit_; }
    // Largest accepted response body; a larger one ends in a data processing error.
    void SetMaxResponseBytes(std::size_t bytes);
    std::size_t maxResponseBytes() const { return maxResponseBytes_; }

    // --- sending ---
    // Through the current world's WebRequestSystem (added on first use). Without a world the
    // request fails at once (connection error, logged). A second call sends nothing and answers
    // the operation of the first (error logged).
    std::shared_ptr<WebRequestOperation> Send();
    std::shared_ptr<WebRequestOperation> Send(WebRequestSystem& system);
    // Sends through a private system and waits (tools and tests). True on success.
    bool SendBlocking();
    // Ends a request in flight with a connection error "Request aborted".
    void Abort();

    // --- results ---
    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    // The final HTTP status; -1 until a response has arrived (and for failed file reads). A file
    // read that succeeds answers 200.
    long responseCode() const { return responseCode_; }
    // Empty on success; a readable message otherwise ("Request timeout", "HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    // Headers of the final response; names compare case-insensitively.
    std::string GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const {
        return responseHeaders_;
    }
    std::uint64_t downloadedBytes() const { return downloaded_; }
    // 0 to 1 when the length is announced; 0 until done otherwise; 1 when done.
    float downloadProgress() const;
    // The memory buffer's bytes and text; empty when another handler is attached.
    const std::vector<std::uint8_t>& data() const;
    std::string text() const;

  private:
    friend class WebRequestSystem;
    WebRequest(std::string url, std::string method);
    bool CheckNotSent(const char* what) const;
    std::shared_ptr<WebRequestOperation> SentAgain();
    void Finish(WebResult result, std::string message);

    // Called by the system while transferring.
    bool OnBody(const std::uint8_t* data, std::size_t size);
    void OnHeaderLine(std::string_view line);

    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    std::vector<std::uint8_t> upload_;
    std::unique_ptr<DownloadHandler> handler_;
    int timeout_ = 0;
    int connectTimeout_ = kDefaultConnectTimeoutSeconds;
    int stallBytesPerSecond_ = kDefaultStallBytesPerSecond;
    int stallSeconds_ = kDefaultStallSeconds;
    int redirectLimit_ = kDefaultRedirectLimit;
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;

    bool sent_ = false;
    bool bodyStarted_ = false;
    bool overCap_ = false;
    bool handlerFailed_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = -1;
    std::string statusLine_;
    std::string error_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    std::int64_t expectedBytes_ = -1;
    std::uint64_t downloaded_ = 0;

    std::weak_ptr<WebRequestOperation> operation_;
    WebRequestSystem* system_ = nullptr;  // while in flight
    void* easy_ = nullptr;                // the transfer's CURL handle while in flight
    void* headerList_ = nullptr;          // its curl_slist
    std::string curlError_;               // CURLOPT_ERRORBUFFER storage
};

// What Send() answers: done when the request has ended (in any way).
class WebRequestOperation : public AsyncOperation {
  public:
    explicit WebRequestOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    bool IsDone() const override { return request_->isDone(); }
    float Progress() const override { return request_->downloadProgress(); }
    WebRequest& webRequest() const { return *request_; }
    const std::shared_ptr<WebRequest>& request() const { return request_; }

  private:
    std::shared_ptr<WebRequest> request_;
};

}  // namespace engine
