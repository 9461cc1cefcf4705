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
    std::lock_guard lock(LogMutex());
    if (Sink()) {
        Sink()(message);
        return;
    }
    std::string line = "boltfall-server: ";
    line.append(message);
    line += '\n';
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
