#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include "tests/services/LocalServer.h"
#include "tests/services/ServicesFixture.h"

extern char** environ;

namespace services_test {
namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class TrackingKillTest : public ServicesFixture {};

// The game is killed at random moments, with the server up and (every other trial) unreachable,
// and started again:
// every event recorded in a frame before the one the kill interrupted must end up stored at the
// server exactly once.
TEST_F(TrackingKillTest, NoEventRecordedBeforeTheKillFrameIsLostOrDoubled) {
    TempDir serverFolder;
    LocalServer server(serverFolder.path().string());
    const std::string down = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/";
    std::mt19937 random(20261223);
    std::map<std::string, bool> mustBeStored;
    constexpr int kTrials = 100;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        const std::string run = std::to_string(trial);
        Child child = Spawn({BOLTFALL_KILL_CHILD, "record", data.path().string(), BOLTFALL_ASSETS_DIR,
                             trial % 2 == 1 ? down : server.BaseUrl(), run, LocalServer::TOKEN});
        ASSERT_GT(child.pid, 0);
        // Let it run a random while (from its first frame on), then kill it mid-whatever.
        std::string output;
        char buf[4096];
        const auto n0 = ::read(child.out, buf, sizeof buf);
        ASSERT_GT(n0, 0);
        output.append(buf, static_cast<std::size_t>(n0));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random)));
        ::kill(child.pid, SIGKILL);
        for (ssize_t n; (n = ::read(child.out, buf, sizeof buf)) > 0;)
            output.append(buf, static_cast<std::size_t>(n));
        ::close(child.out);
        Wait(child.pid);

        // The last whole line names the last frame that ended before the kill.
        const auto end = output.rfind('\n');
        ASSERT_NE(end, std::string::npos);
        const auto start = output.rfind('\n', end - 1);
        const std::string line = output.substr(start == std::string::npos ? 0 : start + 1, end - start - 1);
        ASSERT_EQ(line.rfind("F ", 0), 0u) << line;
        const long frames = std::stol(line.substr(2));
        for (long n = 1; n <= frames; ++n)
            mustBeStored[run + "-" + std::to_string(n)] = true;
    }
    // One more start with the server up sends whatever the last runs left behind.
    Child drain = Spawn({BOLTFALL_KILL_CHILD, "drain", data.path().string(), BOLTFALL_ASSETS_DIR,
                         server.BaseUrl(), "-", LocalServer::TOKEN});
    ASSERT_GT(drain.pid, 0);
    ::close(drain.out);
    const int status = Wait(drain.pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The server keeps each event once however often it is sent; an event re-made with other keys
    // would show here twice.
    std::map<std::string, int> stored;
    for (const auto& e : server.Store().Events("", "main", 100000))
        ++stored[e.event.value.value_or("")];
    int missing = 0, doubled = 0;
    for (const auto& [value, _] : mustBeStored) {
        const auto it = stored.find(value);
        if (it == stored.end()) {
            ++missing;
            ADD_FAILURE() << "lost " << value;
        } else if (it->second != 1) {
            ++doubled;
            ADD_FAILURE() << value << " stored " << it->second << " times";
        }
        if (missing + doubled > 10) break;
    }
    EXPECT_GT(mustBeStored.size(), static_cast<std::size_t>(kTrials));
}

}  // namespace
}  // namespace services_test
