#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/EventStore.h"
#include "server/JsonInput.h"
#include "server/ServedContent.h"
#include "server/ServerOptions.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace BoltfallServer {

// The service API over HTTP.
//
// Every JSON call (POST) goes through one envelope: the "Zandor-Token" header must equal the
// server's token (401), the body must fit the size cap (413), be sent as application/json (415)
// and parse as JSON within the nesting cap (400); the call's own reader then checks the fields
// (400, with the key in the reason). A database failure answers 500, so the client keeps the
// request and sends it again; stored events are idempotent, so that costs nothing.
//
// The downloads the game makes without the header (the configuration file, campaign pictures,
// impression and click pings, the proxy) are plain GETs.
//
//   created --Bind--> bound --Run--> serving --Stop--> stopped
// Stop may come from any thread at any time, also before Run: Run then returns at once.
class ServiceServer {
  public:
    static std::unique_ptr<ServiceServer> Create(const ServerOptions& options, std::string& error);
    ~ServiceServer();
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    // Binds the listening socket; returns the port (the chosen one for port 0), or -1.
    int Bind(std::string& error);
    // Serves until Stop(); false when serving failed.
    bool Run();
    void Stop();

    int Port() const { return port_; }
    // The base address written into answers, ending in "/".
    const std::string& BaseUrl() const { return baseUrl_; }
    EventStore& Store() { return *store_; }
    const ServedConfig& Config() const { return *config_; }

  private:
    using JsonHandler = std::function<void(const Json&, httplib::Response&)>;

    ServiceServer() = default;
    void InstallRoutes();
    void PostJson(const std::string& path, JsonHandler handler);
    bool Authorised(const httplib::Request& req) const;
    // Serves one of this server's own files by its path (config file, campaign picture).
    bool ServeOwnFile(const std::string& path, httplib::Response& res) const;
    void Ping(const std::string& kind, const httplib::Request& req, httplib::Response& res);

    ServerOptions options_;
    std::unique_ptr<EventStore> store_;
    std::unique_ptr<ServedConfig> config_;
    std::unique_ptr<CampaignCatalog> catalog_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = -1;
    std::string baseUrl_;

    std::mutex runMutex_;
    std::condition_variable runChanged_;
    bool stopRequested_ = false;
    bool running_ = false;
};

}  // namespace BoltfallServer
