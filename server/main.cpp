// boltfall-server: the service API on one machine. See UsageText() for the options.
//
// Exit status: 0 after a clean stop (SIGINT, SIGTERM), 1 when it cannot start (unreadable data
// file, database, port in use), 2 for bad options.

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerLog.h"
#include "server/ServiceServer.h"

using namespace BoltfallServer;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ServerOptions options;
    std::string error;
    switch (ParseOptions(args, options, &error)) {
        case ParseResult::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case ParseResult::Bad:
            std::fprintf(stderr, "boltfall-server: %s\n\n%s", error.c_str(), UsageText().c_str());
            return 2;
        case ParseResult::Run:
            break;
    }

    // The stop signals are taken by one thread with sigwait, so they never interrupt a worker in
    // the middle of a database write. The mask is set before any thread starts and is inherited.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A shell starting the server in the background may hand it SIGINT ignored, and an ignored
    // signal is dropped before sigwait can see it; blocked, the default action never runs.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);

    auto server = ServiceServer::Create(options, error);
    if (!server || server->Bind(error) < 0) {
        ServerLog(error);
        return 1;
    }
    std::printf("listening on %s:%d\n", options.host.c_str(), server->Port());
    std::fflush(stdout);
    ServerLog("database " + (options.dbPath.empty() ? DefaultDatabasePath() : options.dbPath) +
              ", base address " + server->BaseUrl() + ", configuration " + server->Config().CfgId());

    std::atomic<bool> finished{false};
    std::thread signalWatcher([&] {
        const timespec tick{0, 200 * 1000 * 1000};
        while (!finished.load()) {
            const int sig = sigtimedwait(&stopSignals, nullptr, &tick);
            if (sig == SIGINT || sig == SIGTERM) {
                ServerLog(sig == SIGINT ? "SIGINT: stopping" : "SIGTERM: stopping");
                server->Stop();
                return;
            }
        }
    });
    const bool ok = server->Run();
    finished = true;
    signalWatcher.join();
    server.reset();  // closes the database
    ServerLog(ok ? "stopped" : "serving failed");
    return ok ? 0 : 1;
}
