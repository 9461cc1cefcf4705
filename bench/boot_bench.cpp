// Start-up: how long the boot takes to the splash and to the game view, in a window on a virtual
// display (Xvfb) and headless, and the peak memory of a headless run through the boot and ten
// levels.
//
// The window figures run the program itself (BOLTFALL_GAME_BINARY) in a process of its own; with
// BOLTFALL_BOOT_TRACE set the boot writes each step to stderr as it happens, and the lines are timed here
// from the moment the process was started.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "sdk/ads/AudioAdService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/native/DesktopActivity.h"
#include "src/app/GameApplication.h"
#include "src/app/GameView.h"
#include "src/boot/BootExt.h"
#include "src/services/DeviceInfo.h"
#include "src/services/NativeServices.h"
#include "src/services/RemoteConfig.h"
#include "src/services/ZandorSDK.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "boltfall-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A child process with its stderr on a pipe.
struct Child {
    pid_t pid = -1;
    int err = -1;
};

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            bool captureStderr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (captureStderr) {
        if (pipe(pipeFds) != 0) std::abort();
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!captureStderr) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (captureStderr) {
        close(pipeFds[1]);
        c.err = pipeFds[0];
    }
    return c;
}

// Reads the child's stderr until every wanted step has been seen or `timeout` passed; the seconds
// from `start` at which each arrived (nullopt for those that did not).
std::vector<std::optional<double>> TimeSteps(int fd, Clock::time_point start,
                                             const std::vector<std::string>& wanted,
                                             std::chrono::seconds timeout) {
    std::vector<std::optional<double>> at(wanted.size());
    std::string buffer;
    std::size_t seen = 0;
    while (seen < wanted.size() && Clock::now() - start < timeout) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            for (std::size_t i = 0; i < wanted.size(); ++i)
                if (!at[i] && line == "boot-step: " + wanted[i]) {
                    at[i] = now;
                    ++seen;
                }
        }
    }
    return at;
}

// A virtual display for the window runs; its number, or nullopt without Xvfb.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;
    VirtualDisplay() {
        if (!fs::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                         "640x1024x24",   "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Runs the boot scene headless in this process on a fresh data folder, offline: steps until
// `until(boot)` holds, then hands the world and the boot to `then`. Returns false when the boot
// never got there.
bool RunBootScene(const std::function<bool(const BoltfallGame::BootExt&)>& until,
                  const std::function<void(engine::World&, BoltfallGame::BootExt&)>& then) {
    engine::Log::SetEcho(false);
    const std::string data = TempFolder();
    engine::Paths::SetPersistentDataPath(data);
    engine::Paths::SetAssetsPath(BOLTFALL_ASSETS_DIR);
    bool reached = false;
    {
        engine::World::Options options;
        options.assetsDir = BOLTFALL_ASSETS_DIR;
        engine::World world(options);
        world.GetOrAddSystem<sdk::AdNetworkDriver>();
        sdk::DesktopActivity activity(world, sdk::DesktopContext{.offline = true});
        world.scenes().LoadScene("Scenes/Boot");
        BoltfallGame::BootExt* boot = nullptr;
        for (int i = 0; i < 100000 && !reached; ++i) {
            world.Step();
            boot = dynamic_cast<BoltfallGame::BootExt*>(Zandor::Boot::Instance());
            reached = boot && until(*boot);
        }
        if (reached) then(world, *boot);
        world.Shutdown();
    }
    engine::Preferences::CloseDefault();
    Zandor::DeviceInfo::DestroyInstance();
    Zandor::RemoteConfig::DestroyInstance();
    Zandor::ZandorSDK::Reset();
    sdk::AdNetworkDriver::ClearTickers();
    sdk::HouseAdNetwork::Reset();
    sdk::AudioAdService::Reset();
    sdk::AdguardPlugin::Reset();
    fs::remove_all(data);
    return reached;
}

// Peak resident memory of a headless run through the boot and ten levels (the game view skipping
// to the next level as soon as one is up), measured in a child process of its own so that nothing
// else of this program counts. "levels" counts the different levels that were up.
void BM_HeadlessBootAndTenLevelsPeakMemory(benchmark::State& state) {
    double peakMb = 0;
    int levels = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int played = 0;
            const bool booted =
                RunBootScene([](const BoltfallGame::BootExt& boot) { return boot.IsBootFinished(); },
                             [&played](engine::World& world, BoltfallGame::BootExt& boot) {
                                 BoltfallGame::GameView* view = boot.PushedGameView();
                                 std::set<std::string> seen;
                                 for (int round = 0; view && round < 10; ++round) {
                                     for (int i = 0; i < 2000 && view->IsLoadingLevel(); ++i)
                                         world.Step();
                                     world.Step(30);
                                     seen.insert(view->GetLevelName());
                                     // As a won level moves on: the next level, loaded by the view.
                                     BoltfallGame::GameApplication::Instance()->NextLevel();
                                     view->RefreshLevel();
                                     world.Step();
                                 }
                                 played = static_cast<int>(seen.size());
                             });
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long values[2] = {usage.ru_maxrss, played};
            if (!booted || write(fds[1], values, sizeof values) != sizeof values) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        long values[2] = {0, 0};
        const bool got = read(fds[0], values, sizeof values) == sizeof values;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run did not end cleanly");
            return;
        }
        peakMb = std::max(peakMb, static_cast<double>(values[0]) / 1024.0);
        levels = static_cast<int>(values[1]);
    }
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["levels"] = levels;
}
// First, while this program has made nothing that a fork would copy.
BENCHMARK(BM_HeadlessBootAndTenLevelsPeakMemory)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The program in a window on the virtual display: process start to the first splash frame drawn,
// and to the game view pushed, with the window's renderer chosen as the program chooses it
// (`auto`) or forced to the GPU interface (`accelerated`, here a software rasteriser when the
// machine has no GPU). The other counters show where the time before the first frame goes: the
// window made, the boot scene loaded, the loading start (from which the splash's three seconds
// count).
void BM_BootWindowUnderXvfb(benchmark::State& state, const char* renderer) {
    static VirtualDisplay display;
    if (display.name.empty()) {
        state.SkipWithError("no Xvfb (scripts/install-deps.sh installs it)");
        return;
    }
    const std::vector<std::string> steps = {"first splash frame", "game view pushed",        "app: main",
                                            "app: window",        "app: first scene loaded", "loading_start"};
    std::vector<std::vector<double>> ms(steps.size());
    for (auto _ : state) {
        const std::string data = TempFolder();
        const auto start = Clock::now();
        Child c = Spawn({BOLTFALL_GAME_BINARY, "--data-dir", data, "--renderer", renderer},
                        {"DISPLAY=" + display.name, "BOLTFALL_BOOT_TRACE=1", "SDL_AUDIODRIVER=dummy"}, true);
        if (c.pid < 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        auto at = TimeSteps(c.err, start, steps, std::chrono::seconds(30));
        kill(c.pid, SIGTERM);
        waitpid(c.pid, nullptr, 0);
        close(c.err);
        fs::remove_all(data);
        if (std::find(at.begin(), at.end(), std::nullopt) != at.end()) {
            state.SkipWithError("the boot did not reach the game view");
            return;
        }
        for (std::size_t i = 0; i < steps.size(); ++i)
            ms[i].push_back(*at[i] * 1000);
        state.SetIterationTime(*at[1]);
    }
    auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    state.counters["first_splash_frame_ms_max"] = worst(ms[0]);
    state.counters["game_view_ms_max"] = worst(ms[1]);
    state.counters["main_ms_max"] = worst(ms[2]);
    state.counters["window_ms_max"] = worst(ms[3]);
    state.counters["boot_scene_ms_max"] = worst(ms[4]);
    state.counters["loading_start_ms_max"] = worst(ms[5]);
}
BENCHMARK_CAPTURE(BM_BootWindowUnderXvfb, auto, "auto") -> Iterations(3) -> UseManualTime()
    -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BootWindowUnderXvfb, accelerated, "accelerated")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The boot scene in this process, headless: game and wall time to the game view.
void BM_BootHeadlessToGameView(benchmark::State& state) {
    double gameSeconds = 0, wallMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool booted = RunBootScene(
            [](const BoltfallGame::BootExt& boot) {
                const auto& steps = boot.Steps();
                return std::find(steps.begin(), steps.end(), "game view pushed") != steps.end();
            },
            [&](engine::World& world, BoltfallGame::BootExt&) {
                gameSeconds = world.clock().realtimeSinceStartup;
                wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            });
        if (!booted) {
            state.SkipWithError("the boot did not reach the game view");
            return;
        }
        state.SetIterationTime(wallMs / 1000);
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["wall_ms"] = wallMs;
}
BENCHMARK(BM_BootHeadlessToGameView)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
