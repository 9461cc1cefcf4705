#pragma once

#include <atomic>
#include <string>
#include <thread>

// A TLS server on 127.0.0.1 whose certificate is self-signed (made at start-up), so that a client
// that verifies certificates must refuse it. It completes handshakes where a client allows them
// and answers nothing; it exists to be refused.
class TestTlsServer {
  public:
    TestTlsServer();
    ~TestTlsServer();
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    int handshakes() const { return handshakes_.load(); }

  private:
    void AcceptLoop();

    void* ctx_ = nullptr;  // SSL_CTX*
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::thread thread_;
};
