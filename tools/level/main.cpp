// boltfall-level: runs, renders, solves, checks and watches level scenes headless and
// deterministically (see `boltfall-level --help`).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "tools/level/LevelOrders.h"
#include "tools/level/LevelSession.h"
#include "tools/level/LevelSolver.h"
#include "tools/level/LevelWatch.h"

using namespace leveltool;

namespace {

const char* const kUsage =
    "usage: boltfall-level COMMAND [options]   (COMMAND --help for its options)\n"
    "  run LEVEL --do A,B,...        play the actions in order; prints WIN, LOSE or UNDECIDED\n"
    "  render LEVEL --out FILE.png   write what the player sees [--at SECONDS] [--do ...]\n"
    "  solve LEVEL                   try every order of every subset of the level's actions\n"
    "  check [LEVEL...]              play the orders recorded with each level [--full: solve too]\n"
    "  watch LEVEL                   open the level in a window, reloading it when its files change\n"
    "  actions LEVEL                 list the level's actions\n"
    "  sheet --out FILE.png          a contact sheet of levels at their start [--end: at their win]\n"
    "LEVEL is a name of the build list (Boltfall_3) or a scene path inside the assets folder.\n"
    "Common options: --assets DIR (default: the build's assets), --limit SECONDS (how long a level\n"
    "may run on after the last action, default 12).\n";

const char* const kRunHelp =
    "usage: boltfall-level run LEVEL --do A,B,... [--limit SECONDS] [--trace] [--assets DIR]\n"
    "Performs the named actions in order, each once the previous one has finished and the scene\n"
    "has settled, or at its own time with A@1.5 (seconds after the run began), until the level ends\n"
    "or the limit passes after the last action. Prints one line: WIN, LOSE or UNDECIDED, the time\n"
    "and the actions done. Exit status 0 (whatever the outcome), 1 when the level cannot load, 2 on\n"
    "bad use. --trace: after each action, the time and every pin's and figure's state on stderr.\n";
const char* const kRenderHelp =
    "usage: boltfall-level render LEVEL --out FILE.png [--at SECONDS] [--do A,B,...] [--size WxH]\n"
    "Writes what a player sees: after the actions and `at` seconds of run time (default: once the\n"
    "actions have settled, or at the start).\n";
const char* const kSolveHelp =
    "usage: boltfall-level solve LEVEL [--jobs N] [--limit SECONDS] [--quiet]\n"
    "Tries the orders of every subset of the level's actions and prints how many win, lose and\n"
    "stay undecided, one shortest winning order and the difficulty figure (docs/levels.md).\n"
    "--jobs: processes that simulate at once (default: every core). Progress goes to stderr about\n"
    "once a second unless --quiet.\n";
const char* const kCheckHelp =
    "usage: boltfall-level check [LEVEL...] [--full] [--jobs N] [--limit SECONDS]\n"
    "Fails (exit 1) unless each level (every level of the build list under Scenes/Levels by\n"
    "default) is won by the winning order recorded beside it (LEVEL.orders.json) and lost or left\n"
    "undecided by each recorded losing order. --full also solves each level and fails unless it\n"
    "can be won and not every order wins; it prints the difficulty curve.\n";
const char* const kWatchHelp =
    "usage: boltfall-level watch LEVEL [--do A,B,...] [--assets DIR] [--size WxH]\n"
    "Opens the level in a window and reloads it whenever its file or a template it uses changes,\n"
    "playing again the actions done so far (the pins pulled, the mirrors moved).\n";
const char* const kSheetHelp =
    "usage: boltfall-level sheet --out FILE.png [--end] [LEVEL...] [--size WxH]\n"
    "Draws the levels (every level of Scenes/Levels by default) side by side, ten to a row, as\n"
    "they stand once settled at the start, or with --end once their recorded winning order has won.\n";
const char* const kActionsHelp = "usage: boltfall-level actions LEVEL [--assets DIR]\n";

struct Args {
    std::vector<std::string> positional;
    std::string assets = BOLTFALL_DEFAULT_ASSETS;
    std::string doList, out;
    // Negative means that --at was not given, which Render treats differently from --at 0.
    double at = -1;
    float limit = 12;
    // 0 stands for "not given"; ParseArgs replaces it with the number of processors, so the
    // commands see at least 1.
    int jobs = 0;
    int width = 540, height = 960;
    bool full = false, quiet = false, help = false, doGiven = false, end = false, trace = false;
};

// Returns the exit status for bad use, so that a caller can report and leave in one statement:
// return Bad(...).
int Bad(const std::string& why, const char* usage) {
    std::fprintf(stderr, "boltfall-level: %s\n%s", why.c_str(), usage);
    return 2;
}

// Parses the options after the command; returns 0 or the exit status for bad use.
int ParseArgs(int argc, char** argv, Args& a, const char* usage) {
    // argv[1] is the command, so the options begin at index 2.
    for (int i = 2; i < argc; ++i) {
        const std::string k = argv[i];
        // Takes the following argument as the option's value and moves `i` past it, so the loop
        // does not read it again as an option. False when the command line ends here.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (k == "--help" || k == "-h") {
            a.help = true;
        } else if (k == "--full") {
            a.full = true;
        } else if (k == "--quiet") {
            a.quiet = true;
        } else if (k == "--end") {
            a.end = true;
        } else if (k == "--trace") {
            a.trace = true;
        } else if (k == "--assets" || k == "--do" || k == "--out" || k == "--at" || k == "--limit" ||
                   k == "--jobs" || k == "--size") {
            if (!value(v)) return Bad(k + " needs a value", usage);
            char* end = nullptr;
            if (k == "--assets") {
                a.assets = v;
            } else if (k == "--do") {
                a.doList = v;
                a.doGiven = true;
            } else if (k == "--out") {
                a.out = v;
            } else if (k == "--at") {
                a.at = std::strtod(v.c_str(), &end);
                // A character left at `end` means the text was not wholly a number. The range is
                // written as a negated "inside" test because strtod also accepts "nan", for which
                // every comparison is false; this way it is refused.
                if (*end || !(a.at >= 0 && a.at <= 600)) return Bad("--at: seconds from 0 to 600", usage);
            } else if (k == "--limit") {
                a.limit = std::strtof(v.c_str(), &end);
                if (*end || !(a.limit > 0 && a.limit <= 600))
                    return Bad("--limit: seconds from 0 to 600", usage);
            } else if (k == "--jobs") {
                const long n = std::strtol(v.c_str(), &end, 10);
                // The range is checked on the long, before the cast to int could cut a huge number
                // down to one that looks valid. Text without digits gives 0 and is refused too.
                if (*end || n < 1 || n > 256) return Bad("--jobs: 1 to 256", usage);
                a.jobs = static_cast<int>(n);
            } else if (k == "--size") {
                int w = 0, h = 0;
                if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                    return Bad("--size: WxH, 64 to 8192 a side", usage);
                a.width = w;
                a.height = h;
            }
        } else if (!k.empty() && k[0] == '-') {
            return Bad("unknown option " + k, usage);
        } else {
            a.positional.push_back(k);
        }
    }
    // sysconf returns -1 when it cannot tell the number of processors; the max turns that into one
    // job.
    if (a.jobs == 0) a.jobs = std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    return 0;
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ",") + n;
    return s;
}

// `order` holds indexes into this session's action list, so it must come from a search or a
// Resolve on the same level. An empty order is a real answer, a level won without acting, and is
// printed as "(nothing)".
std::string JoinActions(const LevelSession& session, const std::vector<int>& order) {
    std::vector<std::string> names;
    for (int i : order)
        names.push_back(session.actions()[static_cast<std::size_t>(i)].name);
    return names.empty() ? "(nothing)" : Join(names);
}

// Names to steps of the loaded level; false and *error for an unknown name.
bool Resolve(const LevelSession& session, const std::vector<NamedStep>& named, std::vector<Step>& out,
             std::string* error) {
    // The level must be loaded first, since the indexes come from its own action list. Steps are
    // appended to `out`, and on an unknown name those found before it stay there, so a caller must
    // not use `out` after false.
    for (const NamedStep& n : named) {
        const int i = session.Find(n.name);
        if (i < 0) {
            std::vector<std::string> all;
            for (const Action& a : session.actions())
                all.push_back(a.name);
            *error = "no action '" + n.name + "' in the level (it has: " + Join(all) + ")";
            return false;
        }
        out.push_back({i, n.at});
    }
    return true;
}

// Prints the reason itself, so a caller only has to return 1. The picture size is handed over
// here, when the level is loaded.
bool Open(LevelSession& session, const Args& a, const std::string& level) {
    std::string error;
    if (session.Load(a.assets, level, &error, a.width, a.height)) return true;
    std::fprintf(stderr, "boltfall-level: %s\n", error.c_str());
    return false;
}

// The orders recorded beside the loaded level.
std::string OrdersFile(const Args& a, const LevelSession& s) {
    // The scene path comes from the session rather than from the command line, where the level may
    // be given by its short name. The session must therefore have been loaded.
    return (std::filesystem::path(a.assets) / (s.scenePath() + ".orders.json")).string();
}

int Run(const Args& a) {
    if (a.positional.size() != 1 || !a.doGiven) return Bad("run needs one LEVEL and --do", kRunHelp);
    std::vector<NamedStep> named;
    std::string error;
    // The list is parsed before the level is loaded, so a badly written one is reported without
    // the cost of a load. Whether the names exist can only be told afterwards, in Resolve.
    if (!ParseSteps(a.doList, named, &error)) return Bad(error, kRunHelp);
    LevelSession session;
    if (!Open(session, a, a.positional[0])) return 1;
    std::vector<Step> steps;
    if (!Resolve(session, named, steps, &error)) return Bad(error, kRunHelp);
    const Outcome o = Play(session, steps, a.limit, a.trace);
    std::vector<std::string> done;
    for (const NamedStep& n : named)
        done.push_back(n.name);
    std::printf("%s %.2f s %s\n", OutcomeName(o), session.time(),
                done.empty() ? "(nothing)" : Join(done).c_str());
    return 0;
}

int Render(const Args& a) {
    if (a.positional.size() != 1 || a.out.empty())
        return Bad("render needs one LEVEL and --out", kRenderHelp);
    std::vector<NamedStep> named;
    std::string error;
    if (!ParseSteps(a.doList, named, &error)) return Bad(error, kRenderHelp);
    LevelSession session;
    if (!Open(session, a, a.positional[0])) return 1;
    std::vector<Step> steps;
    if (!Resolve(session, named, steps, &error)) return Bad(error, kRenderHelp);
    // Without a time, the picture shows the level settled (after its actions, if any).
    if (!steps.empty() || a.at < 0) {
        // With --at alone this block is skipped and the level runs straight from its load to that
        // time. With neither --at nor actions, this one call does all the work.
        session.Settle();
        for (const Step& s : steps) {
            if (s.at >= 0) session.RunUntil(s.at);
            session.Perform(s.action);
            if (s.at < 0) session.Settle();
        }
    }
    // Comes after the actions, so --do A --at 5 shows the level at run time 5 with A done, not
    // five seconds after A.
    if (a.at >= 0) session.RunUntil(a.at);
    if (!session.Screenshot(a.out)) {
        std::fprintf(stderr, "boltfall-level: cannot write '%s'\n", a.out.c_str());
        return 1;
    }
    return 0;
}

// "none" and "(nothing)" differ: the first means no order wins, the second that the empty order
// does. The counts are cast because std::uint64_t is not unsigned long long on every platform, and
// %llu needs exactly that type.
void PrintSolve(const std::string& level, const LevelSession& session, const SolveResult& r) {
    std::printf(
        "%s: %llu orders: %llu win, %llu lose, %llu undecided; shortest win: %s; difficulty %.2f "
        "(%llu states, %llu merged)\n",
        level.c_str(), static_cast<unsigned long long>(r.total()), static_cast<unsigned long long>(r.win),
        static_cast<unsigned long long>(r.lose), static_cast<unsigned long long>(r.undecided),
        r.win ? JoinActions(session, r.shortest).c_str() : "none", r.Difficulty(),
        static_cast<unsigned long long>(r.nodes), static_cast<unsigned long long>(r.merged));
}

int Solve(const Args& a) {
    if (a.positional.size() != 1) return Bad("solve needs one LEVEL", kSolveHelp);
    LevelSession session;
    if (!Open(session, a, a.positional[0])) return 1;
    LevelSolver::Options o;
    o.jobs = a.jobs;
    o.limitSeconds = a.limit;
    o.progress = !a.quiet;
    // Needs the session just as Open left it. The same session is then used to turn the indexes of
    // the shortest win into names.
    const SolveResult r = LevelSolver::Solve(session, o);
    PrintSolve(a.positional[0], session, r);
    return 0;
}

int Actions(const Args& a) {
    if (a.positional.size() != 1) return Bad("actions needs one LEVEL", kActionsHelp);
    LevelSession session;
    if (!Open(session, a, a.positional[0])) return 1;
    for (const Action& x : session.actions())
        std::printf("%s\n", x.name.c_str());
    return 0;
}

// One level of `check`: its report lines and whether it passed.
struct CheckResult {
    bool ok = true;
    std::string text;
    // Filled in only by the solve of --full; it stays 0 without that option and for a level whose
    // check stops earlier.
    double difficulty = 0;
};

CheckResult CheckLevel(const Args& a, const std::string& level) {
    CheckResult r;
    // Records a failure without ending the check, so one level can report several. Where going on
    // makes no sense, the caller returns after it.
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.text += level + ": FAILED: " + why + "\n";
    };
    LevelOrders orders;
    std::string error;
    std::string path;
    {
        // Loaded only to learn the scene path for the orders file. The block ends its life before
        // the first order is played.
        LevelSession probe;
        if (!probe.Load(a.assets, level, &error)) {
            fail(error);
            return r;
        }
        path = OrdersFile(a, probe);
    }
    if (!LevelOrders::Read(path, orders, &error)) {
        fail(error);
        return r;
    }
    // Plays one order in a session of its own, so nothing carries over from the order before.
    // False means that the order could not be played, with the reason in `error`; a lost level is
    // still true, with the outcome in `out`.
    auto play = [&](const std::vector<std::string>& names, Outcome& out, double& time) {
        LevelSession s;
        std::vector<NamedStep> named;
        for (const std::string& n : names)
            named.push_back({n, -1});
        std::vector<Step> steps;
        if (!s.Load(a.assets, level, &error) || !Resolve(s, named, steps, &error)) return false;
        out = Play(s, steps, a.limit);
        time = s.time();
        return true;
    };
    Outcome o{};
    double t = 0;
    if (!play(orders.win, o, t)) {
        fail(error);
        return r;
    }
    // The winning order has to end in WIN; UNDECIDED at the time limit fails just as LOSE does.
    // The losing orders below are judged more loosely: only a WIN fails them.
    if (o != Outcome::WIN)
        fail("the winning order " + Join(orders.win) + " ends " + OutcomeName(o));
    else
        r.text += level + ": " + Join(orders.win) + " wins at " + std::to_string(t).substr(0, 5) + " s\n";
    for (const auto& lose : orders.lose) {
        if (!play(lose, o, t)) {
            fail(error);
            return r;
        }
        if (o == Outcome::WIN)
            fail("the losing order " + (lose.empty() ? "(nothing)" : Join(lose)) + " wins");
    }
    if (a.full) {
        LevelSession s;
        if (!s.Load(a.assets, level, &error)) {
            fail(error);
            return r;
        }
        LevelSolver::Options so;
        // Check already runs up to --jobs level processes side by side. Giving each solver as many
        // again would multiply them: 8 jobs could become 64.
        so.jobs = 1;
        so.limitSeconds = a.limit;
        const SolveResult sr = LevelSolver::Solve(s, so);
        char line[512];
        std::snprintf(
            line, sizeof line, "%s: difficulty %.2f: %llu of %llu orders win, shortest %s (%llu states)\n",
            level.c_str(), sr.Difficulty(), static_cast<unsigned long long>(sr.win),
            static_cast<unsigned long long>(sr.total()),
            sr.win ? JoinActions(s, sr.shortest).c_str() : "none", static_cast<unsigned long long>(sr.nodes));
        r.text += line;
        r.difficulty = sr.Difficulty();
        if (sr.win == 0) fail("no order wins");
        if (sr.win == sr.total()) fail("every order wins");
    }
    return r;
}

// Wire form of a CheckResult between a check worker and the parent.
void SendResult(int fd, const CheckResult& r) {
    // The first line carries the flag and the difficulty with nothing between them, and the report
    // follows: a passed level of difficulty 3.5 begins with "13.500000".
    std::string msg = std::string(r.ok ? "1" : "0") + std::to_string(r.difficulty) + "\n" + r.text;
    const char* p = msg.data();
    std::size_t n = msg.size();
    while (n > 0) {
        // write may take only part of the message, so the loop goes on from where it stopped, and
        // a call interrupted by a signal is repeated. On another error it gives up.
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

CheckResult ReceiveResult(int fd) {
    std::string msg;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Reading ends when the last copy of the pipe's write end is closed, so the parent must
        // have closed its own copy before it comes here.
        if (n <= 0) break;
        msg.append(buf, static_cast<std::size_t>(n));
    }
    CheckResult r;
    const std::size_t nl = msg.find('\n');
    // A worker that ended before its first line was complete leaves no newline. That counts as a
    // failed level, so a crash cannot pass unnoticed.
    if (msg.empty() || nl == std::string::npos) {
        r.ok = false;
        r.text = "a check process died\n";
        return r;
    }
    r.ok = msg[0] == '1';
    // For "13.500000" the newline is at index 9, so eight characters are taken from index 1:
    // 3.500000. Later newlines belong to the report and are left alone.
    r.difficulty = std::strtod(msg.substr(1, nl - 1).c_str(), nullptr);
    r.text = msg.substr(nl + 1);
    return r;
}

// The levels named on the command line, or every level of the build list under Scenes/Levels.
std::vector<std::string> Levels(const Args& a) {
    std::vector<std::string> levels = a.positional;
    if (levels.empty()) {
        engine::World::Options o;
        o.assetsDir = a.assets;
        engine::World probe(o);
        // The 14 characters cut off are the prefix just tested, so Scenes/Levels/Boltfall_3 is
        // listed as Boltfall_3. Other scenes of the build list are passed over.
        for (const std::string& s : probe.settings().buildScenes)
            if (s.starts_with("Scenes/Levels/")) levels.push_back(s.substr(14));
        if (levels.empty())
            std::fprintf(stderr, "boltfall-level: the build list has no levels under Scenes/Levels\n");
    }
    return levels;
}

// A box-filtered copy of `src` at `w` x `h` (an exact divisor of its size reads best).
engine::Image Shrink(const engine::Image& src, int w, int h) {
    engine::Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each target pixel averages the source box [x0, x1) by [y0, y1). From 540 to 108
            // columns, x = 1 covers 5 to 9. The max keeps a box at least one pixel wide when the
            // target is larger than the source, which also keeps the divisor `n` above zero.
            const int x0 = x * src.width / w, x1 = std::max(x0 + 1, (x + 1) * src.width / w);
            const int y0 = y * src.height / h, y1 = std::max(y0 + 1, (y + 1) * src.height / h);
            float r = 0, g = 0, b = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const engine::Color c = src.ColorAt(xx, yy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            const float n = static_cast<float>((x1 - x0) * (y1 - y0));
            // The source's alpha is left out of the average and the result is opaque, so BlendOver
            // covers the sheet's background with it.
            out.At(x, y) = engine::PackColor(engine::Color(r / n, g / n, b / n, 1));
        }
    return out;
}

int Sheet(const Args& a) {
    if (a.out.empty()) return Bad("sheet needs --out", kSheetHelp);
    const std::vector<std::string> levels = Levels(a);
    if (levels.empty()) return 1;
    constexpr int kColumns = 10, kGap = 12;
    // A tile is a fifth of the picture on each side: 108 x 192 for the default 540 x 960, so
    // Shrink gets whole boxes of 5 x 5 pixels. A size that is not a multiple of five gives
    // slightly uneven boxes.
    const int tw = a.width / 5, th = a.height / 5;
    const int columns = std::min<int>(kColumns, static_cast<int>(levels.size()));
    // Rounds up, so a part-filled last row gets its place: 23 levels give (23 + 9) / 10 = 3 rows.
    // With the default tiles that sheet is 12 + 10 * 120 = 1212 wide and 12 + 3 * 204 = 624 high.
    const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
    engine::Image sheet(kGap + columns * (tw + kGap), kGap + rows * (th + kGap), 0xff2b2340u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelSession s;
        // Any level that fails ends the command here or below, before SavePng, so no sheet with
        // holes is written.
        if (!Open(s, a, levels[i])) return 1;
        s.Settle();
        if (a.end) {
            LevelOrders orders;
            std::string error;
            std::vector<NamedStep> named;
            std::vector<Step> steps;
            if (!LevelOrders::Read(OrdersFile(a, s), orders, &error)) {
                std::fprintf(stderr, "boltfall-level: %s\n", error.c_str());
                return 1;
            }
            for (const std::string& n : orders.win)
                named.push_back({n, -1});
            if (!Resolve(s, named, steps, &error)) return Bad(error, kSheetHelp);
            Play(s, steps, a.limit);
            // A moment of the happy end.
            s.Step(45);
        }
        engine::Image shot;
        if (!s.Picture(shot) || shot.empty()) {
            std::fprintf(stderr, "boltfall-level: cannot draw %s\n", levels[i].c_str());
            return 1;
        }
        // Fills the sheet row by row: with the default tiles, level 13 goes to column 3 of row 1,
        // with its corner at 12 + 3 * 120 = 372 and 12 + 204 = 216.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        sheet.BlendOver(Shrink(shot, tw, th), kGap + col * (tw + kGap), kGap + row * (th + kGap));
    }
    std::string error;
    if (!sheet.SavePng(a.out, &error)) {
        std::fprintf(stderr, "boltfall-level: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Check(const Args& a) {
    std::vector<std::string> levels = Levels(a);
    if (levels.empty()) return 1;
    // One process per level, `jobs` at a time; reports are printed in the levels' order.
    std::vector<CheckResult> results(levels.size());
    struct Worker {
        pid_t pid;
        int fd;
        std::size_t index;
    };
    std::vector<Worker> running;
    auto reap = [&](Worker& w) {
        // The report is read to its end before waitpid. In the opposite order, a worker whose
        // report is larger than the pipe's buffer would block in write while the parent waited for
        // it to exit, and neither would go on.
        results[w.index] = ReceiveResult(w.fd);
        close(w.fd);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    };
    // Empties the output buffer before the forks, so that no child starts with a copy of unprinted
    // text.
    std::fflush(stdout);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (static_cast<int>(running.size()) >= a.jobs) {
            // With all places taken, the parent waits for the oldest worker, not the first to
            // finish. Others that end meanwhile keep their reports in their pipes until their
            // turn, and results[] puts each under its level's index.
            reap(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("check: pipe");
            return 1;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The child inherits the parent's read ends for the workers still running; they are of
            // no use to it.
            for (Worker& w : running)
                close(w.fd);
            SendResult(fds[1], CheckLevel(a, levels[i]));
            close(fds[1]);
            // _exit leaves without running the exit handlers and static destructors that the child
            // inherited from the parent.
            _exit(0);
        }
        // The parent's copy of the write end has to go, or ReceiveResult would never see the end
        // of the data. Closing it before the next pipe and fork also keeps later workers from
        // inheriting it and holding this pipe open.
        close(fds[1]);
        if (pid < 0) {
            std::perror("check: fork");
            return 1;
        }
        running.push_back({pid, fds[0], i});
    }
    for (Worker& w : running)
        reap(w);
    bool ok = true;
    for (const CheckResult& r : results) {
        std::fputs(r.text.c_str(), stdout);
        ok = ok && r.ok;
    }
    if (a.full) {
        std::printf("difficulty curve:\n");
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // One mark per quarter point, rounded: 3.5 * 4 + 0.5 = 14.5 gives 14 marks. The clamp
            // stops the bar at 80, which a difficulty of 20 reaches.
            const int bar = static_cast<int>(results[i].difficulty * 4 + 0.5);
            std::printf("  %-12s %5.2f %s\n", levels[i].c_str(), results[i].difficulty,
                        std::string(static_cast<std::size_t>(std::clamp(bar, 0, 80)), '#').c_str());
        }
    }
    std::printf("%s: %zu level%s\n", ok ? "ok" : "FAILED", levels.size(), levels.size() == 1 ? "" : "s");
    return ok ? 0 : 1;
}

int Watch(const Args& a) {
    if (a.positional.size() != 1) return Bad("watch needs one LEVEL", kWatchHelp);
    std::vector<NamedStep> named;
    std::string error;
    if (!ParseSteps(a.doList, named, &error)) return Bad(error, kWatchHelp);
    std::vector<std::string> names;
    for (const NamedStep& n : named)
        names.push_back(n.name);
    return RunWatch(a.assets, a.positional[0], names, a.width, a.height);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Bad("no command", kUsage);
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    struct Command {
        const char* name;
        const char* help;
        int (*run)(const Args&);
    };
    // Each command has its own help text, which ParseArgs also prints after an error. All share
    // one set of options, so an option that a command does not use is still accepted.
    const Command commands[] = {{"run", kRunHelp, Run},       {"render", kRenderHelp, Render},
                                {"solve", kSolveHelp, Solve}, {"check", kCheckHelp, Check},
                                {"watch", kWatchHelp, Watch}, {"actions", kActionsHelp, Actions},
                                {"sheet", kSheetHelp, Sheet}};
    for (const Command& c : commands) {
        if (command != c.name) continue;
        Args a;
        if (const int bad = ParseArgs(argc, argv, a, c.help)) return bad;
        // Asked before the command runs, so that run --help works without the LEVEL and --do which
        // Run would insist on. A malformed option still wins over --help, as ParseArgs has
        // returned by then.
        if (a.help) {
            std::fputs(c.help, stdout);
            return 0;
        }
        // The engine's log would drown the tool's own lines; errors of a level still show.
        engine::Log::SetEcho(command == "watch");
        return c.run(a);
    }
    return Bad("unknown command '" + command + "'", kUsage);
}
