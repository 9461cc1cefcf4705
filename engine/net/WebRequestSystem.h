#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class WebRequest;
class World;

// Drives every web request of a world from the frame: each Poll advances the transfers that have
// data ready (libcurl's multi interface; name resolution runs on curl's resolver threads) and ends
// the finished ones, so a routine waiting for a request resumes in the same phase. Nothing here
// waits on the network unless Pump is asked to.
class WebRequestSystem : public System {
  public:
    SystemKind systemKind() const override { return SystemKind::Network; }
    WebRequestSystem();
    ~WebRequestSystem() override;  // requests still in flight end as aborted
    WebRequestSystem(const WebRequestSystem&) = delete;
    WebRequestSystem& operator=(const WebRequestSystem&) = delete;

    void Poll(World&) override { Pump(0); }
    // Advances the transfers; with waitMs > 0 and transfers in flight, first waits up to that long
    // for network activity (blocking helpers).
    void Pump(int waitMs = 0);
    std::size_t inFlight() const { return transfers_.size() + fileReads_.size(); }

    // Takes over a request (WebRequest::Send calls this).
    void Start(std::shared_ptr<WebRequest> request);
    void Abort(WebRequest& request);

  private:
    bool StartTransfer(WebRequest& request);
    void ReadFile(WebRequest& request);
    void FinishTransfer(WebRequest& request, int curlCode);
    void Release(WebRequest& request);

    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* user);

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<WebRequest>> transfers_;
    std::vector<std::shared_ptr<WebRequest>> fileReads_;  // file addresses, served on the next pump
};

}  // namespace engine
