/*
 * Implements the running program's activity and the services hung on it: environment lookup, the
 * search for installed applications, the connection check and the main-thread queue. Constructing
 * an activity installs the dispatcher and the connection watch in the world and makes the activity
 * the current one. On its timed checks the watch asks the current activity whether a default route
 * exists and queues a message when the answer flips. Messages and tasks go through the queue, so
 * they run when the dispatcher drains it rather than at the call.
 */
#include "sdk/native/DesktopActivity.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/native/Toast.h"

namespace sdk {
namespace fs = std::filesystem;

namespace {
DesktopActivity*& CurrentSlot() {
    static DesktopActivity* current = nullptr;
    return current;
}

// Route tables are a few lines; anything longer than this is not one.
constexpr std::size_t kMaxRouteTableBytes = 1 << 20;

// Files under /proc report a size of zero, so the length cannot be asked for beforehand: the
// buffer starts at the cap and is trimmed to what was read. An unreadable file gives an empty
// string, hence no routes.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxRouteTableBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The whole string has to be hexadecimal; trailing characters give 0, which the flag tests below
// read as a route that is not up.
unsigned long Hex(const std::string& s) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    return end && *end == '\0' ? v : 0;
}

constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// /proc/net/route: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", one header line.
// /proc/net/ipv6_route: "dest prefix src prefix nexthop metric refcnt use flags iface", no header.
bool TableHasDefaultRoute(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w && f.size() < 11;)
            f.push_back(w);
        // A default route has an all-zero destination and mask. The IPv4 header line fails this
        // test by its words, and an IPv6 line fails it because its second field is a two-digit
        // prefix, so both table formats can share the loop.
        if (f.size() >= 8 && f[1] == "00000000" && f[7] == "00000000") {
            if ((Hex(f[3]) & kRouteUp) && f[0] != "lo") return true;
        } else if (f.size() >= 10 && f[0] == std::string(32, '0') && f[1] == "00") {
            // Flags 00000201 have the up bit but also the reject bit, so such an entry does not
            // count as a connection; 00000001 does.
            const unsigned long flags = Hex(f[8]);
            if ((flags & kRouteUp) && !(flags & kRouteReject) && f[9] != "lo") return true;
        }
    }
    return false;
}
}  // namespace

std::string DesktopContext::Env(std::string_view name) const {
    // An injected environment replaces the process's completely, with no fallback to getenv for
    // names it leaves empty.
    if (environment) return environment(name);
    const char* v = std::getenv(std::string(name).c_str());
    return v ? v : "";
}

bool HasDefaultRoute(const std::vector<std::string>& routeTables) {
    for (const auto& table : routeTables)
        if (TableHasDefaultRoute(ReadSmallFile(table))) return true;
    return false;
}

bool DesktopPackageManager::IsValidPackageName(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::string> DesktopPackageManager::ApplicationFolders() const {
    std::vector<std::string> folders;
    // The XDG rules: only absolute folders count; unset or empty variables take the defaults.
    auto add = [&](const std::string& dir) {
        if (!dir.empty() && dir.front() == '/') folders.push_back((fs::path(dir) / "applications").string());
    };
    std::string home = context_.Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated like an unset one. Without HOME as well, the path stays
    // empty and add skips it.
    if (home.empty() || home.front() != '/') {
        const std::string user = context_.Env("HOME");
        home = user.empty() ? std::string() : (fs::path(user) / ".local" / "share").string();
    }
    add(home);
    std::string dirs = context_.Env("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // The last piece has no colon, so npos is clamped to the length. For "/a:/b" the pieces
        // are 0 to 2 and 3 to 5; start then becomes 6, past the length of 5, and the loop ends.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        add(dirs.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::optional<std::string> DesktopPackageManager::GetLaunchIntentForPackage(std::string_view id) const {
    if (!IsValidPackageName(id)) return std::nullopt;
    // With separators ruled out, even the id ".." becomes the plain file name "...desktop" inside
    // the folder.
    const std::string file = std::string(id) + ".desktop";
    for (const auto& folder : ApplicationFolders()) {
        const fs::path entry = fs::path(folder) / file;
        std::error_code missing;
        const fs::file_status status = fs::status(entry, missing);
        // An absent file or folder just moves the search on. Other errors are thrown so that a
        // folder that cannot be searched is not mistaken for an application that is not installed.
        if (missing && missing != std::errc::no_such_file_or_directory &&
            missing != std::errc::not_a_directory)
            throw fs::filesystem_error("cannot look for " + file, entry, missing);
        if (fs::is_regular_file(status)) return entry.string();
    }
    return std::nullopt;
}

DesktopActivity::DesktopActivity(engine::World& world, DesktopContext context)
    : world_(world), context_(std::move(context)), queue_(std::make_shared<MainThreadQueue>()) {
    // One queue per world: a second activity on the same world shares the first one's.
    queue_ = world_.GetOrAddSystem<MainThreadDispatcher>(queue_).queue();
    world_.GetOrAddSystem<ConnectionWatch>();
    // The newest activity is current and its end brings back the one before. previous_ is a plain
    // pointer, so activities have to end in reverse order of creation.
    previous_ = CurrentSlot();
    CurrentSlot() = this;
}

DesktopActivity::~DesktopActivity() {
    if (CurrentSlot() == this) CurrentSlot() = previous_;
}

DesktopActivity* DesktopActivity::Current() {
    return CurrentSlot();
}

void DesktopActivity::RunOnUiThread(std::function<void()> task) {
    queue_->Post([task = std::move(task)](engine::World&) { task(); });
}

bool DesktopActivity::IsNetworkReachable() const {
    return !context_.offline && HasDefaultRoute(context_.routeTables);
}

void ConnectionWatch::BeginFrame(engine::World& world) {
    // The countdown starts at 0, so the first frame already takes a reading.
    untilCheck_ -= world.clock().unscaledDelta;
    if (untilCheck_ > 0) return;
    untilCheck_ = kCheckSeconds;
    DesktopActivity* activity = DesktopActivity::Current();
    // last_ is kept while there is no activity for this world, so a change during that gap is
    // reported at the next reading.
    if (!activity || &activity->world() != &world) return;
    const int now = activity->IsNetworkReachable() ? 1 : 0;
    // Readings of 1, 1, 0 send a single message, "false", at the third.
    if (last_ >= 0 && now != last_)
        activity->queue()->SendMessage(kBootObjectName, "OnInternetConnectionResponse",
                                       now ? "true" : "false");
    last_ = now;
}

ToastView* DesktopActivity::toastView() {
    return ToastView::FindOrCreate(world_);
}

}  // namespace sdk
