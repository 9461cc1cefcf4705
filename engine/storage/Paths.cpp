/*
 * Works out where the game's writable data and its shipped assets live, and converts between local
 * paths and file addresses. Each folder has an override that wins over a search through the
 * environment, the current world or the executable's location. Packaged names pass through
 * ResolvePackaged(), which checks first the text of the name and then the resolved location,
 * before they become a path or an address. Most failures come back as an empty string.
 */
#include "engine/storage/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Guards the three strings below. It is not recursive: PersistentDataPath() calls
// DefaultPersistentDataPath() while holding it, so that function must not lock it.
std::mutex g_mutex;
std::string g_dataOverride;
std::string g_assetsOverride;
std::string g_createdData;  // the folder most recently created (or found) on demand

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Without a usable HOME, the user database supplies the folder.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string ExecutableFolder() {
    std::error_code ec;
    // On Linux this link names the running binary, whatever the working directory is.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool IsDirectory(const fs::path& p) {
    // With an error code, a path that is missing or cannot be read answers false instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Minus one marks a character that is no hex digit, which the address decoder treats as a
    // malformed escape.
    return -1;
}

}  // namespace

std::string Paths::DefaultPersistentDataPath() {
    // The XDG base directory rules ignore a relative $XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "boltfall").string();
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / "boltfall").string();
}

std::string Paths::PersistentDataPath() {
    std::lock_guard lock(g_mutex);
    std::string folder = g_dataOverride.empty() ? DefaultPersistentDataPath() : g_dataOverride;
    if (folder.empty()) {
        Log::Error("Paths: no persistent data folder: neither XDG_DATA_HOME nor a home folder is known");
        return {};
    }
    // Spares the file system on repeated calls. A failure is not remembered, so the next call
    // tries again.
    if (folder == g_createdData) return folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !IsDirectory(folder)) {
        Log::Error("Paths: cannot create the persistent data folder '" + folder +
                   "': " + (ec ? ec.message() : std::string("not a folder")));
        return {};
    }
    g_createdData = folder;
    return folder;
}

namespace {
// An absolute, normalised folder name without a trailing slash ("" stays "": no override).
std::string NormalizedFolder(std::string folder) {
    if (folder.empty()) return folder;
    std::error_code ec;
    // Ties a relative override to the working directory of this moment, so a later change of
    // directory does not move it. Set from /home/u, "data/../save/" becomes "/home/u/save".
    fs::path abs = fs::absolute(folder, ec);
    if (!ec) folder = abs.lexically_normal().string();
    // The length test keeps the root folder "/" from becoming empty, which would mean no override.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
}  // namespace

void Paths::SetPersistentDataPath(std::string folder) {
    std::lock_guard lock(g_mutex);
    g_dataOverride = NormalizedFolder(std::move(folder));
}

std::string Paths::AssetsPath() {
    {
        // The lock covers only the override; the world and the file system are consulted without
        // it.
        std::lock_guard lock(g_mutex);
        if (!g_assetsOverride.empty()) return g_assetsOverride;
    }
    if (World* w = World::Current(); w && !w->assets().root().empty()) return w->assets().root();
    const std::string exeDir = ExecutableFolder();
    if (!exeDir.empty()) {
        if (fs::path p = fs::path(exeDir) / "assets"; IsDirectory(p)) return p.string();
        // An executable in /usr/bin gives /usr/share/boltfall/assets.
        if (fs::path p = fs::path(exeDir) / ".." / "share" / "boltfall" / "assets"; IsDirectory(p))
            return p.lexically_normal().string();
    }
    return {};
}

void Paths::SetAssetsPath(std::string folder) {
    std::lock_guard lock(g_mutex);
    g_assetsOverride = NormalizedFolder(std::move(folder));
}

std::string Paths::PackagedAssetsPath() {
    const std::string assets = AssetsPath();
    if (assets.empty()) return {};
    return (fs::path(assets) / "Packaged").string();
}

std::string Paths::ResolvePackaged(std::string_view relative, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    const std::string name(relative);
    if (name.empty()) return fail("empty packaged asset name");
    // C file functions stop at a NUL, so the file opened would not be the one checked here.
    if (name.find('\0') != std::string::npos) return fail("packaged asset name contains a NUL byte");
    const fs::path rel(name);
    if (rel.is_absolute()) return fail("packaged asset name '" + name + "' is not relative");
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside.
    for (const auto& part : rel)
        if (part == "..") return fail("packaged asset name '" + name + "' leaves the packaged assets folder");
    const std::string root = PackagedAssetsPath();
    if (root.empty()) return fail("no assets folder is known (reading '" + name + "')");
    const std::string full = (fs::path(root) / rel).lexically_normal().string();
    // A symbolic link inside the folder may still point outside it.
    if (!IsInside(full, root))
        return fail("packaged asset '" + name + "' resolves outside the packaged assets folder");
    return full;
}

std::string Paths::PackagedAssetUrl(std::string_view relative, std::string* error) {
    const std::string full = ResolvePackaged(relative, error);
    if (full.empty()) return {};
    std::error_code ec;
    // The assets root may be relative when it comes from the world, but a file address needs an
    // absolute path.
    const fs::path abs = fs::absolute(full, ec);
    return FileUrlFromPath(ec ? full : abs.string());
}

bool Paths::IsInside(const std::string& file, const std::string& folder) {
    std::error_code ec;
    const fs::path fileAbs = fs::absolute(file, ec);
    if (ec) return false;
    const fs::path folderAbs = fs::absolute(folder, ec);
    if (ec) return false;
    // Resolves links in the part of the path that exists and normalises the rest as text, so a
    // file not yet created can be tested.
    const fs::path f = fs::weakly_canonical(fileAbs, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(folderAbs, ec);
    if (ec) return false;
    // Walks both paths part by part, since a plain text prefix would put "/data/ab" inside
    // "/data/a". The folder itself counts as inside.
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty()) continue;  // trailing separator of the folder
        if (fi == f.end() || *fi != *di) return false;
    }
    return true;
}

std::string Paths::FileUrlFromPath(const std::string& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    // Works on bytes, so a space becomes "%20" and a two-byte UTF-8 letter becomes two escapes.
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string Paths::PathFromFileUrl(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size()) return {};
    // The scheme matches in either letter case, as kScheme is all lower case.
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return {};
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    rest = rest.substr(slash);
    // Cut before decoding, so that an escaped "%3F" or "%23" remains part of the file name.
    if (const std::size_t cut = rest.find_first_of("?#"); cut != std::string_view::npos)
        rest = rest.substr(0, cut);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // Both digits must be there: in "/%2" the escape starts at 1 and 1 + 2 reaches the
            // size 3, so it is refused.
            if (i + 2 >= rest.size()) return {};
            const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
            if (hi < 0 || lo < 0) return {};
            const char c = static_cast<char>(hi * 16 + lo);
            if (c == '\0') return {};
            path += c;
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace engine
