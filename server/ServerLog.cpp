#include "server/ServerLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace BoltfallServer {

namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

ServerLogSink& Sink() {
    static ServerLogSink sink;
    return sink;
}

}  // namespace

void ServerLog(std::string_view message) {
    // Messages quote what clients sent (paths, reasons); a control character from a client must
    // not start a forged line of its own.
    std::string text(message.substr(0, 1000));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    std::lock_guard lock(LogMutex());
    if (Sink()) {
        Sink()(text);
        return;
    }
    std::string line = "boltfall-server: " + text + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

ServerLogSink SetServerLogSink(ServerLogSink sink) {
    std::lock_guard lock(LogMutex());
    ServerLogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

}  // namespace BoltfallServer
