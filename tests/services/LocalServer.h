#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/ServerLog.h"
#include "server/ServiceServer.h"

namespace services_test {

// The game's service server (the same code as boltfall-server) on its own thread, on a free port
// or a given one, with its database in `folder` and the shipped sample configuration and
// campaigns. Its log is kept quiet.
class LocalServer {
  public:
    static constexpr const char* TOKEN = "integration-token";

    explicit LocalServer(std::string folder, int port = 0) : folder_(std::move(folder)) {
        previousSink_ = BoltfallServer::SetServerLogSink([](std::string_view) {});
        BoltfallServer::ServerOptions o;
        o.port = port;
        o.token = TOKEN;
        o.configFile = std::string(BOLTFALL_SOURCE_DIR) + "/server/samples/config.json";
        o.campaignsFile = std::string(BOLTFALL_SOURCE_DIR) + "/server/samples/campaigns/campaigns.json";
        o.dbPath = folder_ + "/server.db";
        o.storeBuild = "58";
        o.threads = 4;
        std::string error;
        server_ = BoltfallServer::ServiceServer::Create(o, error);
        if (!server_ || server_->Bind(error) <= 0) throw std::runtime_error("local server: " + error);
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~LocalServer() {
        server_->Stop();
        thread_.join();
        server_.reset();
        BoltfallServer::SetServerLogSink(std::move(previousSink_));
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port() const { return server_->Port(); }
    std::string BaseUrl() const { return server_->BaseUrl(); }
    BoltfallServer::EventStore& Store() { return server_->Store(); }

  private:
    std::string folder_;
    BoltfallServer::ServerLogSink previousSink_;
    std::unique_ptr<BoltfallServer::ServiceServer> server_;
    std::thread thread_;
};

}  // namespace services_test
