#include "tools/level/LevelSolver.h"

#include <poll.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace leveltool {

namespace {

constexpr int kMaxBest = 16;

// The counts of one subtree, passed up a pipe from a child process to its parent.
struct Tally {
    std::uint64_t win = 0, lose = 0, undecided = 0;
    std::int32_t bestLength = -1;  // -1: no winning order below
    std::int8_t best[kMaxBest] = {};

    void Add(Outcome o, std::uint64_t n) {
        (o == Outcome::WIN ? win : o == Outcome::LOSE ? lose : undecided) += n;
    }
    // Merges a child's counts; its best order gets `first` in front (or none, for the order
    // that stops here).
    void Merge(const Tally& t, int first) {
        win += t.win;
        lose += t.lose;
        undecided += t.undecided;
        if (t.bestLength < 0) return;
        const int len = t.bestLength + (first >= 0 ? 1 : 0);
        if (len > kMaxBest || (bestLength >= 0 && len >= bestLength)) return;
        std::int8_t b[kMaxBest] = {};
        int k = 0;
        if (first >= 0) b[k++] = static_cast<std::int8_t>(first);
        for (int i = 0; i < t.bestLength && k < kMaxBest; ++i)
            b[k++] = t.best[i];
        std::memcpy(best, b, sizeof best);
        bestLength = len;
    }
};

// Shared between every process of one search (an anonymous shared mapping made before the first
// fork). Table entries are claimed by their key with a compare-and-swap and published by `done`
// after the tally is written, so a reader either sees a whole tally or none.
struct Entry {
    std::atomic<std::uint64_t> key;
    std::atomic<int> done;
    Tally tally;
};
constexpr std::size_t kTableSize = std::size_t{1} << 15;
constexpr std::size_t kProbes = 64;
struct Shared {
    sem_t slots;  // processes that may simulate at once
    std::atomic<std::uint64_t> decided;
    std::atomic<std::uint64_t> nodes;
    std::atomic<std::uint64_t> merged;
    Entry subtrees[kTableSize];  // (state, actions left) -> tally of every order from there
    Entry stops[kTableSize];     // state -> outcome of stopping there
};

Entry* Lookup(Entry* table, std::uint64_t key, bool claim) {
    if (key == 0) key = 1;
    for (std::size_t i = 0; i < kProbes; ++i) {
        Entry& e = table[(key + i) & (kTableSize - 1)];
        std::uint64_t k = e.key.load(std::memory_order_acquire);
        if (k == key) return &e;
        if (k == 0) {
            if (!claim) return nullptr;
            if (e.key.compare_exchange_strong(k, key)) return &e;
            if (k == key) return &e;
        }
    }
    return nullptr;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 1099511628211ull;
}

std::uint64_t UsesKey(const std::vector<int>& uses) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int u : uses)
        h = Mix(h, static_cast<std::uint64_t>(u) + 1);
    return h;
}

void WriteAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

bool ReadAll(int fd, void* data, std::size_t n) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

void Acquire(Shared& s) {
    while (sem_wait(&s.slots) != 0 && errno == EINTR) {
    }
}
void Release(Shared& s) {
    sem_post(&s.slots);
}

class Search {
  public:
    Search(LevelSession& session, Shared& shared, const LevelSolver::Options& o, std::uint64_t total)
        : session_(session), shared_(shared), options_(o), totalOrders_(total) {}

    // The tally of every order from the current settled state with `uses` left. Runs without a
    // simulation slot; every simulation happens in a forked child that holds one.
    Tally Explore(const std::vector<int>& uses, int depth) {
        const std::uint64_t state = session_.StateHash();
        const std::uint64_t key = Mix(state, UsesKey(uses));
        shared_.nodes.fetch_add(1);
        if (Entry* e = Lookup(shared_.subtrees, key, false); e && e->done.load(std::memory_order_acquire)) {
            shared_.merged.fetch_add(1);
            shared_.decided.fetch_add(e->tally.win + e->tally.lose + e->tally.undecided);
            return e->tally;
        }
        std::vector<Child> children;
        Tally total;
        // The order that stops here, then one branch per action left. At the top every branch
        // runs at once (as slots allow); below, one after the other, so that the processes alive
        // stay few: the branches of one parent and its ancestors.
        const bool parallel = depth == 0;
        for (int a = -1; a < static_cast<int>(uses.size()); ++a) {
            if (a >= 0 && uses[static_cast<std::size_t>(a)] == 0) continue;
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("solve: pipe");
                continue;
            }
            Acquire(shared_);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                for (Child& c : children)
                    close(c.fd);
                Tally t = a < 0 ? Stop(state) : Branch(uses, a, depth);
                WriteAll(fds[1], &t, sizeof t);
                close(fds[1]);
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                Release(shared_);
                close(fds[0]);
                std::perror("solve: fork");
                continue;
            }
            children.push_back({pid, fds[0], a});
            if (!parallel) {
                Collect(children.back(), total);
                children.pop_back();
            }
        }
        if (parallel) {
            if (options_.progress) Progress(children);
            for (Child& c : children)
                Collect(c, total);
        }
        if (Entry* e = Lookup(shared_.subtrees, key, true); e && !e->done.load()) {
            e->tally = total;
            e->done.store(1, std::memory_order_release);
        }
        return total;
    }

  private:
    struct Child {
        pid_t pid;
        int fd;
        int first;
    };

    void Collect(Child& c, Tally& total) {
        Tally t;
        const bool ok = ReadAll(c.fd, &t, sizeof t);
        close(c.fd);
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!ok) {
            std::fprintf(stderr, "solve: a branch process died (status %d)\n", status);
            failed_ = true;
            return;
        }
        total.Merge(t, c.first);
    }

    // Waits for the first branch's answer, saying how far the search is about once a second.
    void Progress(const std::vector<Child>& children) {
        const auto start = std::chrono::steady_clock::now();
        for (const Child& c : children) {
            pollfd p{c.fd, POLLIN, 0};
            while (poll(&p, 1, 1000) == 0) {
                const double s =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::fprintf(stderr, "solve: %llu of %llu orders decided, %llu states, %.0f s\n",
                             static_cast<unsigned long long>(shared_.decided.load()),
                             static_cast<unsigned long long>(totalOrders_),
                             static_cast<unsigned long long>(shared_.nodes.load()), s);
            }
        }
    }

    // In a child holding a slot: the outcome of doing nothing more.
    Tally Stop(std::uint64_t state) {
        Outcome o;
        if (Entry* e = Lookup(shared_.stops, state, false); e && e->done.load(std::memory_order_acquire)) {
            o = static_cast<Outcome>(e->tally.win);
        } else {
            session_.RunOut(options_.limitSeconds);
            o = session_.outcome();
            if (Entry* s = Lookup(shared_.stops, state, true); s && !s->done.load()) {
                s->tally.win = static_cast<std::uint64_t>(o);
                s->done.store(1, std::memory_order_release);
            }
        }
        Release(shared_);
        Tally t;
        t.Add(o, 1);
        if (o == Outcome::WIN) t.bestLength = 0;
        shared_.decided.fetch_add(1);
        return t;
    }

    // In a child holding a slot: action `a`, then everything after it.
    Tally Branch(std::vector<int> uses, int a, int depth) {
        uses[static_cast<std::size_t>(a)] -= 1;
        // An action that cannot act now (a locked pin, a pin already out) is a wasted move: the
        // state stays as it is.
        if (session_.CanDo(a)) {
            session_.Perform(a);
            session_.Settle();
        }
        Release(shared_);
        if (session_.Decided()) {
            Tally t;
            const std::uint64_t n = CountOrders(uses);
            t.Add(session_.outcome(), n);
            if (session_.outcome() == Outcome::WIN) t.bestLength = 0;
            shared_.decided.fetch_add(n);
            return t;
        }
        return Explore(uses, depth + 1);
    }

  public:
    bool failed_ = false;

  private:
    LevelSession& session_;
    Shared& shared_;
    const LevelSolver::Options& options_;
    std::uint64_t totalOrders_;
};

}  // namespace

Outcome Play(LevelSession& session, const std::vector<Step>& steps, float limitSeconds, bool trace) {
    session.Settle();
    for (const Step& s : steps) {
        if (session.Decided()) break;
        if (s.at >= 0) session.RunUntil(s.at);
        if (session.Decided()) break;
        session.Perform(s.action);
        if (s.at < 0) session.Settle();
        if (trace)
            std::fprintf(stderr, "%.2f s after %s: %s\n", session.time(),
                         session.actions()[static_cast<std::size_t>(s.action)].name.c_str(),
                         session.Describe().c_str());
    }
    session.RunOut(limitSeconds);
    return session.outcome();
}

std::uint64_t CountOrders(std::vector<int> uses) {
    std::uint64_t n = 1;
    for (std::size_t i = 0; i < uses.size(); ++i) {
        if (uses[i] == 0) continue;
        uses[i] -= 1;
        n += CountOrders(uses);
        uses[i] += 1;
    }
    return n;
}

double SolveResult::Difficulty() const {
    if (win == 0) return 0;
    return std::log2(static_cast<double>(total()) / static_cast<double>(win)) +
           static_cast<double>(shortest.size());
}

SolveResult LevelSolver::Solve(LevelSession& session, const Options& options) {
    SolveResult result;
    std::vector<int> uses;
    for (const Action& a : session.actions())
        uses.push_back(a.maxUses);
    session.Settle();
    if (session.Decided()) {
        // Decided before the player could act: every order ends the same way.
        const std::uint64_t n = CountOrders(uses);
        (session.outcome() == Outcome::WIN    ? result.win
         : session.outcome() == Outcome::LOSE ? result.lose
                                              : result.undecided) = n;
        return result;
    }
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) {
        std::perror("solve: shared memory");
        return result;
    }
    auto* shared = new (mem) Shared();
    sem_init(&shared->slots, 1, static_cast<unsigned>(std::max(1, options.jobs)));
    std::fflush(stdout);
    std::fflush(stderr);
    Search search(session, *shared, options, CountOrders(uses));
    const Tally t = search.Explore(uses, 0);
    result.win = t.win;
    result.lose = t.lose;
    result.undecided = t.undecided;
    for (int i = 0; i < t.bestLength; ++i)
        result.shortest.push_back(t.best[i]);
    result.nodes = shared->nodes.load();
    result.merged = shared->merged.load();
    sem_destroy(&shared->slots);
    shared->~Shared();
    munmap(mem, sizeof(Shared));
    return result;
}

}  // namespace leveltool
