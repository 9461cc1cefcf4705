/*
 * Answers HTTP requests on a loopback port with plain sockets. The accept thread gives each
 * connection a thread of its own, which reads one request, passes it to the handler and sends the
 * response in the shape its fields ask for. Waits for input and deliberate delays are cut into
 * short slices that check `stop_`, which lets the destructor set the flag and join the threads.
 * The handler runs on the connection threads without a lock, so a handler that touches shared
 * state has to do its own locking.
 */
#include "tests/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// send() may accept only part of the data, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL makes a client that hung up an error return here instead of a SIGPIPE that would
// end the test process.
bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The comparison is exact and relies on Serve having lower-cased the names. The first match wins,
// and a missing header looks the same as an empty one.
std::string TestHttpServer::Request::Header(const std::string& lowerName) const {
    for (const auto& [n, v] : headers)
        if (n == lowerName) return v;
    return {};
}

int ListenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which is read back after the bind.
    addr.sin_port = 0;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0)
        throw std::runtime_error("test server cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
    // Done before the thread starts, so `port_` and `listenFd_` are set when the accept loop and
    // the callers read them.
    listenFd_ = ListenOnLoopback(port_);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    // The order matters: the accept thread ends first, so no connection can be added while the
    // remaining ones are collected and joined.
    stop_ = true;
    acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(connections_);
    }
    for (auto& t : threads)
        t.join();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound once, never listened on: connecting is refused
    return ntohs(addr.sin_port);
}

// Sleeps in 5 ms steps and returns true only when the full time has passed; false means the server
// is stopping and the caller should give up.
bool TestHttpServer::SleepUnlessStopped(int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (stop_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void TestHttpServer::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit brings the loop back to `stop_` regularly; a bare accept would block
        // until the next client came.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until the destructor joins them. The socket is closed
        // here, so Serve may return from anywhere.
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

void TestHttpServer::Serve(int fd) {
    std::string in;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    // Appends whatever arrives next to `in`. Returns false when the client closes, on an error or
    // when the server stops.
    auto readMore = [&]() {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            const int r = ::poll(&p, 1, 20);
            if (r < 0) return false;
            if (r == 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    };
    // The header block may arrive in several pieces, so the whole buffer is searched again after
    // each read.
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return;
        // A TLS client hello: answer in plain text, as a misconfigured server would, so that the
        // client's handshake fails at once.
        if (in[0] == '\x16') {
            SendAll(fd, "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
            return;
        }
    }

    Request req;
    std::size_t lineEnd = in.find("\r\n");
    const std::string first = in.substr(0, lineEnd);
    // The path lies between the first and the last space. In "GET /hello HTTP/1.1" these are at 3
    // and 10, so 6 characters are taken from position 4: "/hello".
    const std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    req.method = first.substr(0, sp1);
    req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = lineEnd + 2;
    // `headerEnd` points at the line break that ends the last header, so the search inside the
    // loop always finds one.
    while (pos < headerEnd) {
        lineEnd = in.find("\r\n", pos);
        const std::string line = in.substr(pos, lineEnd - pos);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            // For an empty or all-blank value the search gives npos, and the erase then clears the
            // whole string.
            value.erase(0, value.find_first_not_of(' '));
            req.headers.emplace_back(Lower(line.substr(0, colon)), value);
        }
        pos = lineEnd + 2;
    }
    // Without the header atoll gets an empty string and gives 0, so the body is taken as empty.
    const std::size_t length = static_cast<std::size_t>(std::atoll(req.Header("content-length").c_str()));
    while (in.size() < headerEnd + 4 + length)
        if (!readMore()) return;
    req.body = in.substr(headerEnd + 4, length);
    // Counted once the request is complete but before the handler runs, so delayed and silent
    // answers count too.
    ++requests_;

    const Response res = handler_(req);
    if (res.silent) {
        while (SleepUnlessStopped(50)) {
        }
        return;
    }
    if (res.delayMs > 0 && !SleepUnlessStopped(res.delayMs)) return;
    // Raw bytes replace the status, headers, chunking and drip settings; silence and the delay
    // have already been applied.
    if (!res.raw.empty()) {
        SendAll(fd, res.raw);
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + res.reason + "\r\n";
    for (const auto& [n, v] : res.headers)
        out += n + ": " + v + "\r\n";
    out += "Connection: close\r\n";
    if (res.chunked) {
        out += "Transfer-Encoding: chunked\r\n\r\n";
        // A body of 2500 bytes goes out as chunks of 3e8, 3e8 and 1f4 (1000, 1000 and 500 in hex).
        // An empty body sends just the closing zero chunk.
        for (std::size_t at = 0; at < res.body.size(); at += 1000) {
            const std::string piece = res.body.substr(at, 1000);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        out += "0\r\n\r\n";
    } else {
        out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n\r\n";
        // The length above counts the whole body even when it is cut: with 5000 bytes and
        // `cutAfter` 1000, the client is promised 5000 and gets 1000.
        out += res.cutAfter >= 0 ? res.body.substr(0, static_cast<std::size_t>(res.cutAfter)) : res.body;
    }
    if (res.dripMs > 0) {
        // The status line and headers drip as well, not just the body.
        for (char c : out)
            if (!SendAll(fd, std::string(1, c)) || !SleepUnlessStopped(res.dripMs)) return;
        return;
    }
    SendAll(fd, out);
}
