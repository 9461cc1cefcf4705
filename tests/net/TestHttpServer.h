#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A listening socket on a free port of 127.0.0.1 (its number in `port`); throws when there is none.
int ListenOnLoopback(int& port);

// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread accepts, one thread per connection
// answers through the handler and closes the connection. Stops and joins in the destructor.
class TestHttpServer {
  public:
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
        std::string body;
        std::string Header(const std::string& lowerName) const;
    };
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers{};
        std::string body{};
        int delayMs = 0;       // wait before answering (time-outs)
        bool chunked = false;  // no Content-Length: the client learns the size only as it reads
        int dripMs = 0;        // send the answer one byte at a time, this long apart (a stalling server)
        bool silent = false;   // read the request, then never answer (until the server stops)
        long cutAfter = -1;    // announce the whole body, send this many bytes of it, then close
        std::string raw{};     // send these bytes instead of a well-formed answer (bad chunking)
    };
    using Handler = std::function<Response(const Request&)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    int requestCount() const { return requests_.load(); }

    // A loopback port with nothing listening on it (connection refused).
    static int ClosedPort();

  private:
    void AcceptLoop();
    void Serve(int fd);
    bool SleepUnlessStopped(int ms) const;

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};
