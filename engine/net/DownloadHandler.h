#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Receives the body of a web request's final response (bodies of followed redirects are not
// delivered). Called on the main thread while the frame polls the network, from inside libcurl:
// a handler must not send or abort requests itself (return false to stop its own request).
class DownloadHandler {
  public:
    virtual ~DownloadHandler() = default;

    // Before the first byte; `expectedBytes` is the announced length, or -1 when unknown.
    // Returning false aborts the request with a data processing error (text from error()).
    virtual bool Begin(std::int64_t expectedBytes) { return true; }
    virtual bool Receive(const std::uint8_t* data, std::size_t size) = 0;
    // Once, at the end. `keep` is true when the request succeeded; otherwise partial results should
    // be dropped. Returning false turns a success into a data processing error.
    virtual bool Complete(bool keep) { return true; }

    const std::string& error() const { return error_; }

  protected:
    void SetError(std::string message) { error_ = std::move(message); }

  private:
    std::string error_;
};

// Collects the body in memory: raw bytes, and the same bytes as UTF-8 text. The body of an error
// response (a 404 page) stays available.
class DownloadHandlerBuffer : public DownloadHandler {
  public:
    bool Begin(std::int64_t expectedBytes) override;
    bool Receive(const std::uint8_t* data, std::size_t size) override;

    const std::vector<std::uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }

  private:
    std::vector<std::uint8_t> data_;
};

// Streams the body into a file. The bytes go to "<file>.part", which replaces the file only when
// the request succeeds, so a failed or interrupted download never leaves a damaged or foreign
// (error page) file in place of the old one.
class DownloadHandlerFile : public DownloadHandler {
  public:
    explicit DownloadHandlerFile(std::string file) : file_(std::move(file)) {}
    ~DownloadHandlerFile() override;

    bool Begin(std::int64_t expectedBytes) override;
    bool Receive(const std::uint8_t* data, std::size_t size) override;
    bool Complete(bool keep) override;

    const std::string& file() const { return file_; }
    std::uint64_t bytesWritten() const { return written_; }

  private:
    bool OpenPart();
    void DropPart();

    std::string file_;
    int fd_ = -1;
    std::uint64_t written_ = 0;
};

}  // namespace engine
