/*
 * Turns the command line into a ServerOptions, with the environment filling in the token and the
 * default database folder. ParseOptions walks the arguments once, writing each value straight into
 * the caller's struct, and checks what must be present only after the walk, when the token's
 * fallback has been applied. Fields without an option keep the defaults they came with, and after
 * Help or Bad the struct may be partly filled. An empty dbPath is left as it is; the server
 * replaces it with DefaultDatabasePath when it is created.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cstdlib>

namespace BoltfallServer {

namespace {

// Accepts plain decimal digits with an optional minus: from_chars takes neither a leading space
// nor a '+'. Trailing text is refused through the end pointer ("80a" stops at the a), and a number
// too large for long long through ec. out is written only on success.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// A path option is kept without its leading "/" (the client appends it to a base ending in "/").
std::string TrimPath(std::string path) {
    // Removes every leading slash, so "//rc/config" becomes "rc/config" and "/" becomes empty,
    // which ParseOptions refuses at the end.
    while (!path.empty() && path.front() == '/')
        path.erase(path.begin());
    return path;
}

}  // namespace

// The defaults quoted here are plain text, repeated from ServerOptions, and the body limits from
// ParseOptions; a change there must be made here as well.
std::string UsageText() {
    return "usage: boltfall-server --token TOKEN --config FILE --campaigns FILE [options]\n"
           "\n"
           "A local server of the game's service API (authentication, tracking, configuration,\n"
           "cross promotion, push registration) with an SQLite store and a dashboard at /dashboard.\n"
           "\n"
           "  --token TOKEN         access token the clients send in the Zandor-Token header\n"
           "                        (or the environment variable BOLTFALL_SERVER_TOKEN)\n"
           "  --config FILE         game configuration (JSON) served to the clients\n"
           "  --campaigns FILE      cross-promotion campaigns (JSON); pictures beside it\n"
           "  --port N              port to listen on (default 8080; 0 picks a free port)\n"
           "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
           "  --db PATH             SQLite database (default $XDG_DATA_HOME/boltfall-server/server.db)\n"
           "  --tracking-path PATH  path of the event-batch call (default tracking/event)\n"
           "  --config-path PATH    path of the configuration call (default rc/config)\n"
           "  --store-build N       newest build number in the store (default 0)\n"
           "  --public-url URL      base address written into answers (default http://HOST:PORT/)\n"
           "  --max-body BYTES      largest request body accepted (default 65536)\n"
           "  --threads N           worker threads (default 16)\n"
           "  --verbose             log every request\n"
           "  --help                this text\n"
           "\n"
           "On start it prints \"listening on HOST:PORT\"; SIGINT or SIGTERM stop it cleanly.\n";
}

std::string DefaultDatabasePath() {
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is tried next. With
    // HOME=/home/u the result is /home/u/.local/share/boltfall-server/server.db; with neither
    // variable the path starts in the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/boltfall-server/server.db";
}

ParseResult ParseOptions(const std::vector<std::string>& args, ServerOptions& out, std::string* error) {
    // error may be null; the result is then the only sign of failure.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return ParseResult::Bad;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help ends the walk at once, so it works without a token or files, unless an argument
        // before it was already refused.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--verbose") {
            out.verbose = true;
            continue;
        }
        // From here on each option takes a value, so the flags without one must be handled above.
        // The ++i below consumes the value, and a repeated option overwrites the earlier one.
        if (i + 1 >= args.size()) return fail("option " + a + " needs a value");
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--token") {
            out.token = v;
        } else if (a == "--config") {
            out.configFile = v;
        } else if (a == "--campaigns") {
            out.campaignsFile = v;
        } else if (a == "--port") {
            if (!ParseInt(v, 0, 65535, n)) return fail("--port must be a number from 0 to 65535");
            out.port = static_cast<int>(n);
        } else if (a == "--host") {
            out.host = v;
        } else if (a == "--db") {
            out.dbPath = v;
        } else if (a == "--tracking-path") {
            out.trackingPath = TrimPath(v);
        } else if (a == "--config-path") {
            out.configPath = TrimPath(v);
        } else if (a == "--store-build") {
            // The upper bound is the largest signed 32-bit number. Storing the parsed number
            // rather than the argument normalises it: "007" is kept as "7".
            if (!ParseInt(v, 0, 2147483647, n)) return fail("--store-build must be a whole number");
            out.storeBuild = std::to_string(n);
        } else if (a == "--public-url") {
            out.publicUrl = v;
            if (out.publicUrl.empty() || out.publicUrl.back() != '/') out.publicUrl += '/';
        } else if (a == "--max-body") {
            if (!ParseInt(v, 1024, 16 * 1024 * 1024, n))
                return fail("--max-body must be from 1024 to 16777216");
            out.maxBodyBytes = static_cast<std::size_t>(n);
        } else if (a == "--threads") {
            if (!ParseInt(v, 1, 256, n)) return fail("--threads must be from 1 to 256");
            out.threads = static_cast<int>(n);
        } else {
            return fail("unknown option " + a);
        }
    }
    // The command line wins over the environment. An empty --token counts as not given, and a
    // variable that is set but empty still fails the next check.
    if (out.token.empty()) {
        if (const char* env = std::getenv("BOLTFALL_SERVER_TOKEN")) out.token = env;
    }
    if (out.token.empty()) return fail("no access token: give --token or set BOLTFALL_SERVER_TOKEN");
    if (out.configFile.empty()) return fail("no configuration: give --config FILE");
    if (out.campaignsFile.empty()) return fail("no campaigns: give --campaigns FILE");
    if (out.trackingPath.empty() || out.configPath.empty()) return fail("the call paths must not be empty");
    // Both paths become POST routes of the same server. They are compared after trimming, so
    // "/rc/config" and "rc/config" count as equal.
    if (out.trackingPath == out.configPath) return fail("--tracking-path and --config-path must differ");
    return ParseResult::Run;
}

}  // namespace BoltfallServer
