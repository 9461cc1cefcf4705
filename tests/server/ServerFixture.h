#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerLog.h"
#include "server/ServiceServer.h"
#include "tests/storage/TempDir.h"

namespace BoltfallServer::test {

inline const std::string TOKEN = "test-token-123";

std::string SamplesDir();

// Collects the server's log lines while it lives (so the tests can check what was logged and the
// test output stays quiet).
class LogLines {
  public:
    LogLines();
    ~LogLines();
    bool Contains(const std::string& fragment) const;
    std::vector<std::string> Lines() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    ServerLogSink previous_;
};

// A server on a free port with a database in a fresh folder, running on its own thread, and a
// client with the right token.
class ServerFixture : public ::testing::Test {
  public:
    static Json Event(const std::string& name, std::int64_t timeMs, const std::string& session = "s1",
                      const std::string& value = "", const std::string& level = "");
    static Json Batch(const std::string& zdUid, const std::vector<Json>& events);

  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts (again) with these options; the defaults are the shipped samples.
    void Start(ServerOptions options);
    ServerOptions DefaultOptions() const;

    httplib::Result Post(const std::string& path, const std::string& body, const std::string& token = TOKEN,
                         const std::string& contentType = "application/json");
    httplib::Result Get(const std::string& pathAndQuery, const std::string& token = "");
    // A JSON answer of status 200 (the test fails otherwise).
    Json PostOk(const std::string& path, const Json& body);
    Json AdminEvents(const std::string& zdUid = "");
    Json Summary();

    TempDir dir_;
    LogLines log_;
    std::unique_ptr<ServiceServer> server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace BoltfallServer::test
