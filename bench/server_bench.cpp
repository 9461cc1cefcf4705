// boltfall-server under the load of many players: 8 local clients, each on its own keep-alive
// connection, post tracking batches of five events as fast as the server answers. Goal: at least
// 2,000 batches per second in all, with 99 of 100 answers within 20 ms (Release).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerLog.h"
#include "server/ServiceServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using BoltfallServer::Json;

// Both sides take the token from here: the server through its options, the clients through the
// Zandor-Token header.
const std::string TOKEN = "bench-token";

// Numbers events without a gap from batch to batch: batch 3 holds n = 15 to 19. Names and values
// repeat after 40 numbers, so batch 8 starts again at level_attempts_0. The id ends in 10 +
// client, two digits for clients 0 to 89, which keeps its length constant.
std::string Batch(int client, int batch) {
    Json events = Json::array();
    for (int e = 0; e < 5; ++e) {
        const int n = batch * 5 + e;
        events.push_back({{"eventName", "level_attempts_" + std::to_string(n % 40)},
                          {"value", "Level" + std::to_string(n % 40)},
                          {"timeInMs", 1766448000000 + n},
                          {"id", "3f2a9c1e-8b7d-4e21-9a0b-5c6d7e8f90" + std::to_string(10 + client)},
                          {"cfgId", "server-sample-1"},
                          {"appVersion", "1.0-1"},
                          {"level", ""}});
    }
    return Json{{"bundleId", "com.boltfall.game"},
                {"country", "DE"},
                {"device", "desktop"},
                {"platform", "Android"},
                {"zdUid", "player-" + std::to_string(client)},
                {"osVersion", "Linux"},
                {"zdSdkVersion", "0.7.9_sub"},
                {"subMessages", events}}
        .dump();
}

void BM_TrackingBatchesFromClients(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int batchesPerClient = static_cast<int>(state.range(1));
    // The process id keeps two runs at the same time out of each other's database. What an earlier
    // process with the same id left behind is removed first.
    const fs::path dir = fs::temp_directory_path() / ("boltfall_server_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Log output would be timed along with the answers, so it is dropped until the sink is reset
    // after the run.
    BoltfallServer::SetServerLogSink([](std::string_view) {});

    BoltfallServer::ServerOptions options;
    // Port 0 is the usual way to ask the system for a free port; the clients read the number from
    // Port() after Bind.
    options.port = 0;
    options.token = TOKEN;
    options.configFile = std::string(BOLTFALL_SOURCE_DIR) + "/server/samples/config.json";
    options.campaignsFile = std::string(BOLTFALL_SOURCE_DIR) + "/server/samples/campaigns/campaigns.json";
    options.dbPath = (dir / "server.db").string();
    std::string error;
    auto server = BoltfallServer::ServiceServer::Create(options, error);
    if (!server || server->Bind(error) < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Run occupies its thread until Stop. Bind comes first, so Port() is known before a client
    // connects.
    std::thread serving([&] { server->Run(); });

    std::vector<double> latenciesMs;
    double seconds = 0;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        // Sized before the threads start and not resized after, so each client can append to its
        // own slot without a lock.
        std::vector<std::vector<double>> perClient(static_cast<std::size_t>(clients));
        std::vector<std::vector<std::string>> bodies(static_cast<std::size_t>(clients));
        // The bodies are built ahead of the clock, so that building JSON does not count as server
        // time.
        for (int c = 0; c < clients; ++c) {
            for (int b = 0; b < batchesPerClient; ++b)
                bodies[c].push_back(Batch(c, b));
        }
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server->Port());
                client.set_keep_alive(true);
                // Nagle's algorithm could hold back small writes and show up as latency.
                client.set_tcp_nodelay(true);
                // Ten seconds without data end a request as a failure instead of blocking the join
                // for good.
                client.set_read_timeout(10);
                const httplib::Headers headers = {{"Zandor-Token", TOKEN}};
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                for (const std::string& body : bodies[c]) {
                    const auto start = Clock::now();
                    auto res = client.Post("/tracking/event", headers, body, "application/json");
                    // Failed posts are timed too, so the sample count stays clients times batches.
                    perClient[c].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    if (!res || res->status != 200) ++failures;
                }
            });
        }
        // The clock starts once all clients stand at the gate, which leaves thread start-up out.
        // It is read before the gate opens, so no post begins ahead of it.
        while (ready.load() < clients)
            std::this_thread::yield();
        const auto start = Clock::now();
        go = true;
        for (auto& t : threads)
            t.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        for (auto& l : perClient)
            latenciesMs.insert(latenciesMs.end(), l.begin(), l.end());
        state.SetIterationTime(elapsed);
    }
    // Read while the server still exists. With 8 clients and 1,000 batches, 40,000 events are
    // posted.
    const auto stored = server->Store().Summary().events;
    // Stop lets Run return, the join waits for that, and the folder goes last, after the server
    // that uses its database.
    server->Stop();
    serving.join();
    server.reset();
    fs::remove_all(dir);
    BoltfallServer::SetServerLogSink({});

    std::sort(latenciesMs.begin(), latenciesMs.end());
    // Needs the sorted list. The index is rounded down: of 8,000 samples, 0.99 * 7,999 gives index
    // 7,919.
    auto at = [&](double q) {
        return latenciesMs.empty() ? 0.0
                                   : latenciesMs[static_cast<std::size_t>(q * (latenciesMs.size() - 1))];
    };
    state.counters["batches_per_s"] = static_cast<double>(latenciesMs.size()) / seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = at(1.0);
    state.counters["failures"] = failures.load();
    state.counters["events_stored"] = static_cast<double>(stored);
}
// The arguments are clients and batches per client. One iteration is already 8,000 posts, and
// manual time counts just the span passed to SetIterationTime.
BENCHMARK(BM_TrackingBatchesFromClients)
    ->Args({8, 1000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
