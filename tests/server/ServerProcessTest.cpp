// The boltfall-server program itself: start-up line, exit statuses, clean stop on signals.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/server/ServerFixture.h"

namespace BoltfallServer::test {
namespace {

using Clock = std::chrono::steady_clock;
// Generous: a sanitizer build on a busy machine starts slowly.
constexpr auto DEADLINE = std::chrono::seconds(60);

// The server program as a child process, its stdout and stderr read through one pipe.
class ServerProcess {
  public:
    // fork() returns in both processes: the child becomes the server through execv, while the
    // parent keeps the read end and returns at once. A server that fails to start is noticed
    // later, by Port() or Exit().
    explicit ServerProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            // As a shell starts a program in the background: with SIGINT ignored.
            signal(SIGINT, SIG_IGN);
            std::vector<char*> argv;
            // execv takes pointers to writable characters, so the path and arguments are copied
            // into local strings. `copy` must not change once its pointers are in argv.
            std::string exe = BOLTFALL_SERVER_EXE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            // Reached when execv fails. _exit skips the exit handlers and buffered output
            // inherited from the test program, and 127 is what a shell gives for a command it
            // cannot find.
            _exit(127);
        }
        // The read end reports end of file once no write end is open. With this one left open,
        // WaitFor() would not notice that the server has gone.
        close(fds[1]);
        out_ = fds[0];
        // A blocking read would hang on a silent server and the deadline would not be checked.
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~ServerProcess() {
        // A set status_ means the child was already reaped, and its process number may by now
        // belong to another process. Otherwise it is killed and waited for, so that no zombie
        // stays behind.
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // Reads output until `fragment` appears or the deadline passes.
    bool WaitFor(const std::string& fragment) {
        const auto end = Clock::now() + DEADLINE;
        while (output_.find(fragment) == std::string::npos) {
            if (Clock::now() > end) return false;
            pollfd p{out_, POLLIN, 0};
            // Waits at most 100 ms, so the deadline is looked at about ten times a second even
            // when nothing arrives. The read then gives -1 and the loop goes on.
            poll(&p, 1, 100);
            char buf[4096];
            const ssize_t n = read(out_, buf, sizeof buf);
            // Output adds up over calls, so a fragment split between two reads is found, and one
            // that arrived earlier is found without reading.
            if (n > 0) output_.append(buf, static_cast<std::size_t>(n));
            if (n == 0) return output_.find(fragment) != std::string::npos;  // closed: exited
        }
        return true;
    }
    // The listening port from "listening on 127.0.0.1:PORT", or 0.
    int Port() {
        if (!WaitFor("\n")) return 0;
        const std::string prefix = "listening on 127.0.0.1:";
        const auto at = output_.find(prefix);
        return at == std::string::npos ? 0 : std::atoi(output_.c_str() + at + prefix.size());
    }
    void Signal(int sig) { kill(pid_, sig); }
    // The exit status, or nothing when it has not exited by the deadline.
    std::optional<int> Exit() {
        // Polls with WNOHANG, since a plain waitpid has no time limit. The result is kept in
        // status_, which spares a later call and the destructor from waiting for a reaped child.
        const auto end = Clock::now() + DEADLINE;
        while (!status_ && Clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives
                // 137 and cannot pass for a clean 0.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        WaitFor("\x01");  // drain what is left
        return status_;
    }
    const std::string& Output() const { return output_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::optional<int> status_;
};

// Flags and values alternate, which the helper in ExitStatuses relies on. Port 0 lets the system
// choose a free port, which Port() reads back from the output.
std::vector<std::string> SampleArgs(const TempDir& dir) {
    return {"--token",     TOKEN,
            "--config",    SamplesDir() + "/config.json",
            "--campaigns", SamplesDir() + "/campaigns/campaigns.json",
            "--port",      "0",
            "--db",        dir / "db/server.db"};
}

TEST(ServerProcess, StopsCleanlyOnEitherSignalKeepingWhatItStored) {
    for (int sig : {SIGTERM, SIGINT}) {
        // One directory per signal, shared by both runs: the first run stores an event and the
        // second, a new process, must still find it.
        TempDir dir;
        std::string eventsAfterRestart;
        for (int run = 0; run < 2; ++run) {
            ServerProcess server(SampleArgs(dir));
            const int port = server.Port();
            ASSERT_GT(port, 0) << server.Output();
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30);
            httplib::Headers token = {{"Zandor-Token", TOKEN}};
            if (run == 0) {
                const std::string batch =
                    R"({"zdUid": "u", "subMessages": [{"eventName": "open", "timeInMs": 1, "id": "s"}]})";
                auto res = client.Post("/tracking/event", token, batch, "application/json");
                ASSERT_TRUE(res);
                EXPECT_EQ(res->status, 200);
            } else {
                auto res = client.Get("/admin/events", token);
                ASSERT_TRUE(res);
                eventsAfterRestart = res->body;
            }
            server.Signal(sig);
            EXPECT_EQ(server.Exit(), 0) << server.Output();
            EXPECT_NE(server.Output().find("stopping"), std::string::npos) << server.Output();
        }
        EXPECT_NE(eventsAfterRestart.find(R"("eventName":"open")"), std::string::npos) << eventsAfterRestart;
    }
}

TEST(ServerProcess, ExitStatuses) {
    TempDir dir;
    // Makes "db" a directory, so that the case passing it as the database file has something that
    // cannot be opened as one.
    std::filesystem::create_directories(dir.path() / "db");
    // Takes flag and value pairs and sets them in the sample arguments, adding a flag that is not
    // there. {"--port", "none"} turns "--port", "0" into "--port", "none". It cannot remove a
    // flag, so the case without a token lists its own arguments.
    auto with = [&](std::vector<std::string> change) {
        auto args = SampleArgs(dir);
        for (std::size_t i = 0; i + 1 < change.size(); i += 2) {
            bool replaced = false;
            for (std::size_t j = 0; j + 1 < args.size(); ++j) {
                if (args[j] == change[i]) {
                    args[j + 1] = change[i + 1];
                    replaced = true;
                }
            }
            if (!replaced) args.insert(args.end(), {change[i], change[i + 1]});
        }
        return args;
    };
    // A port that is taken: this test's own listener.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The address was bound with port 0, so the port the system picked has to be read back.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int takenPort = ntohs(address.sin_port);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    // Status 0 is for help, 2 for a command line that cannot be used, and 1 for a start that fails
    // on a file, the database or the port.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "usage: boltfall-server"},
        {{"--config", "c.json", "--campaigns", "p.json"}, 2, "no access token"},
        {with({"--port", "none"}), 2, "--port must be"},
        {with({"--config", dir / "missing.json"}), 1, "cannot read"},
        {with({"--db", dir / "db"}), 1, "cannot open the database"},
        {with({"--port", std::to_string(takenPort)}), 1, "cannot listen"},
    };
    for (const auto& c : cases) {
        ServerProcess p(c.args);
        EXPECT_EQ(p.Exit(), c.status) << c.output << "\n" << p.Output();
        EXPECT_NE(p.Output().find(c.output), std::string::npos) << p.Output();
    }
    // Closed after the loop, because the last case needs the port to be still taken.
    close(listener);
}

}  // namespace
}  // namespace BoltfallServer::test
