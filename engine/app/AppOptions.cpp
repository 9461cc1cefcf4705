// The program's command line: its own options and the ones modules register.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/AppPlugin.h"

namespace engine {

namespace {

// The text is a printf format: its one %s takes the program's name, so a literal percent sign
// added here must be doubled. Help texts start at column 23, the column AppUsage pads the module
// options to.
const char* const kUsage =
    "Usage: %s [options]\n"
    "  --headless           run without a window, a fixed 1/60 s per frame\n"
    "  --frames N           stop after N frames\n"
    "  --screenshot FILE    write the last frame to FILE (PNG)\n"
    "  --seed N             seed of the random generator (default 1)\n"
    "  --data-dir DIR       folder for saved data (default: the XDG data home)\n"
    "  --assets DIR         folder of the game's assets\n"
    "  --scene SCENE        start in this scene instead of the boot scene: a name from the\n"
    "                       build list or a scene file's path inside the assets folder\n"
    "  --size WxH           window size in pixels, 64 to 8192 a side (default 540x960)\n"
    "  --renderer NAME      how the window draws: auto (default: the GPU when there is\n"
    "                       one), software or accelerated\n"
    "  --api-url URL        base address of the service server (default: offline)\n"
    "  --api-token TOKEN    access token for the service server\n"
    "  --offline            behave as if there were no network connection\n"
    "  --help               show this help\n";

// The program's own options, which no module may take.
constexpr const char* kOwnOptions[] = {"--headless", "--frames", "--screenshot", "--seed",    "--data-dir",
                                       "--assets",   "--scene",  "--size",       "--api-url", "--api-token",
                                       "--offline",  "--help",   "-h",           "--renderer"};

// The list is a local static, built on the first call, because modules register from static
// initialisers in other source files and the order in which those run is not fixed.
std::vector<AppOption>& ModuleOptions() {
    static std::vector<AppOption> options;
    return options;
}

// The result points into the vector, so a later registration may leave it dangling. Look up again
// rather than keep it.
const AppOption* FindModuleOption(const std::string& name) {
    for (const auto& o : ModuleOptions())
        if (o.name == name) return &o;
    return nullptr;
}

// Accepts s only when the whole string is one number in range for T: "12x" fails because parsing
// stops at the x, and an empty string, a leading space or a plus sign fails too. After a failure
// out may still have changed ("12x" leaves 12 in it), so callers must not use it.
template <class T>
bool ParseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

// Largest window or picture side: 8192 x 8192 pixels already take 256 MB per frame buffer.
constexpr int kMaxSide = 8192;
// The usage text spells out both limits, so a change to either constant needs the same change in
// kUsage.
constexpr int kMinSide = 64;

}  // namespace

void RegisterAppOption(AppOption option) {
    // ParseAppArgs tests its own options before the modules' ones, so a module option with one of
    // these names could never be reached. A throw from a static initialiser ends the program
    // before main.
    for (const char* own : kOwnOptions)
        if (option.name == own) throw std::logic_error("the program's own option " + option.name);
    // rfind with position 0 looks only at the start of the name, which makes it a prefix test.
    if (option.name.rfind("--", 0) != 0 || FindModuleOption(option.name))
        throw std::logic_error("command-line option registered twice or without --: " + option.name);
    ModuleOptions().push_back(std::move(option));
}

std::string AppUsage(const char* program) {
    // The first call only measures: it returns the length without the terminating zero, hence the
    // extra byte in the buffer that the second call fills.
    const int n = std::snprintf(nullptr, 0, kUsage, program);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), kUsage, program);
    // Drops the terminating zero that snprintf wrote, which would otherwise sit in the middle of
    // the text once module lines are appended.
    text.pop_back();
    for (const auto& o : ModuleOptions()) {
        if (o.hidden) continue;
        std::string head = "  " + o.name + " " + o.valueName;
        // Pads to column 23 but leaves at least one space before the help. "  --ad-fill F" has 13
        // characters and grows to 23; a head of 30 characters grows to 31.
        head.resize(std::max<std::size_t>(head.size() + 1, 23), ' ');
        text += head + o.help + "\n";
    }
    return text;
}

// Works from left to right and stops at the first problem. Values read before it stay in cfg, so
// cfg is complete only when the result is 0. A repeated option of the program's own overwrites the
// earlier value, while repeated module options are all kept.
int ParseAppArgs(int argc, char** argv, AppConfig& cfg) {
    // A null value means that the argument was missing, and why is then ignored. The returned 2 is
    // the status of ParseAppArgs itself, so callers can return the call directly.
    auto bad = [&](const std::string& option, const char* value, const std::string& why) {
        if (value)
            std::fprintf(stderr, "%s: bad value '%s' for %s: %s\n", argv[0], value, option.c_str(),
                         why.c_str());
        else
            std::fprintf(stderr, "%s: %s needs a value\n", argv[0], option.c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = nullptr;
        // Takes the next argument whatever it looks like, even one that begins with --, and
        // advances i so that the loop does not read it again as an option.
        auto value = [&] {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        // Gives 0 on success and otherwise the status to return. Empty text is refused because an
        // empty string in AppConfig stands for an option that was not given.
        auto text = [&](std::string& out) {
            if (!value()) return bad(a, nullptr, "");
            if (!*v) return bad(a, v, "must not be empty");
            out = v;
            return 0;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(AppUsage(argv[0]).c_str(), stdout);
            return 1;
        } else if (a == "--headless") {
            cfg.headless = true;
        } else if (a == "--offline") {
            cfg.offline = true;
        } else if (a == "--frames") {
            if (!value()) return bad(a, nullptr, "");
            // Negative counts are refused, so the default of -1, which means no limit, can only be
            // had by leaving the option out.
            if (!ParseNumber(v, cfg.frames) || cfg.frames < 0)
                return bad(a, v, "expected a whole number >= 0");
        } else if (a == "--seed") {
            if (!value()) return bad(a, nullptr, "");
            // The seed is unsigned, so ParseNumber itself refuses a minus sign and no range test
            // is needed.
            if (!ParseNumber(v, cfg.seed)) return bad(a, v, "expected a whole number >= 0");
        } else if (a == "--screenshot") {
            if (int r = text(cfg.screenshot)) return r;
        } else if (a == "--data-dir") {
            if (int r = text(cfg.dataDir)) return r;
        } else if (a == "--assets") {
            if (int r = text(cfg.assetsDir)) return r;
        } else if (a == "--scene") {
            if (int r = text(cfg.scene)) return r;
        } else if (a == "--api-url") {
            // Read into a local first, so that cfg.apiUrl is set only once the scheme has been
            // accepted. The prefix test is case-sensitive.
            std::string url;
            if (int r = text(url)) return r;
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                return bad(a, v, "expected an http:// or https:// address");
            cfg.apiUrl = url;
        } else if (a == "--api-token") {
            // Uses value() rather than text(), so an empty token is accepted here.
            if (!value()) return bad(a, nullptr, "");
            cfg.apiToken = v;
        } else if (a == "--renderer") {
            if (!value()) return bad(a, nullptr, "");
            const std::string name = v;
            if (name == "auto")
                cfg.renderer = WindowRenderer::Auto;
            else if (name == "software")
                cfg.renderer = WindowRenderer::Software;
            else if (name == "accelerated")
                cfg.renderer = WindowRenderer::Accelerated;
            else
                return bad(a, v, "expected auto, software or accelerated");
        } else if (a == "--size") {
            if (!value()) return bad(a, nullptr, "");
            const std::string s = v;
            // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because
            // "600x2" is not a number.
            const auto x = s.find('x');
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), cfg.width) ||
                !ParseNumber(s.substr(x + 1).c_str(), cfg.height))
                return bad(a, v, "expected WIDTHxHEIGHT in pixels, such as 540x960");
            if (cfg.width < kMinSide || cfg.height < kMinSide || cfg.width > kMaxSide ||
                cfg.height > kMaxSide)
                return bad(a, v,
                           "each side must be " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + " pixels");
        } else if (const AppOption* option = FindModuleOption(a)) {
            if (!value()) return bad(a, nullptr, "");
            std::string why;
            // An option registered without a check accepts any value, an empty one included.
            if (option->check && !option->check(v, &why)) return bad(a, v, why);
            cfg.moduleOptions.emplace_back(a, v);
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\n", argv[0], a.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace engine
