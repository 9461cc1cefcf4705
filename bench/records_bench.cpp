// Record files of 3,000 tracking events (the seven fields of the offline queue): saving (encode,
// write a temporary, flush, rename, flush the folder) and loading (read, decode), and the pure
// in-memory halves of both. Goal: save and load each at most 5 ms (Release).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/records/AtomicFile.h"
#include "engine/records/NrbfTypes.h"
#include "src/core/records/RecordFiles.h"

namespace {

namespace fs = std::filesystem;

// The same list on each call: 120 event names in rotation, a value on 2,000 of the 3,000 events
// and a level on 600, so the files mix filled and unfilled fields.
std::vector<Zandor::TrackingEvent> Events() {
    std::vector<Zandor::TrackingEvent> events;
    const std::string session = "3f2a9c1e-8b7d-4e21-9a0b-5c6d7e8f9012";
    for (int i = 0; i < 3000; ++i) {
        Zandor::TrackingEvent e;
        e.eventName = "level_attempts_" + std::to_string(i % 120);
        if (i % 3) e.value = "Boltfall_" + std::to_string(i % 120);
        // The literal is too large for int, so the sum is 64-bit; i * 1234 itself stays below 4
        // million.
        e.timeInMs = 1718000000000 + i * 1234;
        e.id = session;
        e.cfgId = "cfg_2024_07";
        e.appVersion = "1.4.2-57";
        if (i % 5 == 0) e.level = std::to_string(i);
        events.push_back(std::move(e));
    }
    return events;
}

// The static initialiser makes the folder on the first call only, so later calls inside timed
// loops just join the path.
fs::path File() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("boltfall_bench_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir / "tracking.bin";
}

// Encoding is inside the loop, so it counts towards the save time; building the events does not.
void BM_SaveTrackingFile(benchmark::State& state) {
    const auto events = Events();
    for (auto _ : state) {
        engine::AtomicFile::Write(File(), Zandor::RecordFiles::EncodeTrackingEvents(events));
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(File()));
}
BENCHMARK(BM_SaveTrackingFile)->Unit(benchmark::kMillisecond);

void BM_LoadTrackingFile(benchmark::State& state) {
    // Writes its own file, so this case also works when a filter leaves the save case out.
    engine::AtomicFile::Write(File(), Zandor::RecordFiles::EncodeTrackingEvents(Events()));
    for (auto _ : state) {
        const auto bytes = engine::AtomicFile::Read(File(), engine::NrbfLimits{}.maxFileSize);
        // DoNotOptimize keeps the compiler from dropping a decode whose result is not used.
        benchmark::DoNotOptimize(Zandor::RecordFiles::DecodeTrackingEvents(bytes));
    }
}
BENCHMARK(BM_LoadTrackingFile)->Unit(benchmark::kMillisecond);

// No file access here, so the save time minus this one approximates the cost of the disk work.
void BM_EncodeTrackingEvents(benchmark::State& state) {
    const auto events = Events();
    for (auto _ : state)
        benchmark::DoNotOptimize(Zandor::RecordFiles::EncodeTrackingEvents(events));
}
BENCHMARK(BM_EncodeTrackingEvents)->Unit(benchmark::kMillisecond);

// The bytes are encoded once before the loop and stay in memory, so only decoding is timed.
void BM_DecodeTrackingEvents(benchmark::State& state) {
    const auto bytes = Zandor::RecordFiles::EncodeTrackingEvents(Events());
    for (auto _ : state)
        benchmark::DoNotOptimize(Zandor::RecordFiles::DecodeTrackingEvents(bytes));
}
BENCHMARK(BM_DecodeTrackingEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
