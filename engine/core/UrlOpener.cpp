/*
 * Decides which addresses may leave the program and passes them to an installed opener.
 * BrowserAddress checks and rewrites without side effects; Open uses its result, never the raw
 * input. The opener and the last address are shared state behind one mutex.
 */
#include "engine/core/UrlOpener.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kStorePrefix = "market://";
constexpr std::string_view kStoreWeb = "https://play.google.com/store/apps/";
constexpr std::size_t kMaxLength = 4096;

struct State {
    std::mutex mutex;
    std::function<bool(const std::string&)> opener;
    std::string last;
};

State& Shared() {
    static State s;
    return s;
}

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> UrlOpener::BrowserAddress(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return std::nullopt;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    std::string out;
    if (StartsWithNoCase(url, kStorePrefix))
        out = std::string(kStoreWeb) + std::string(url.substr(kStorePrefix.size()));
    else if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://"))
        out = std::string(url);
    else
        return std::nullopt;
    // A web address needs a host: "https://" alone, or "https:///etc", is refused.
    const std::size_t host = out.find("://") + 3;
    if (host >= out.size() || out[host] == '/') return std::nullopt;
    return out;
}

bool UrlOpener::Open(std::string_view url) {
    const auto address = BrowserAddress(url);
    if (!address) {
        // Cut to 200 characters, as a refused address may be of any length.
        Log::Warning("Refused to open the address \"" + std::string(url.substr(0, 200)) +
                     "\": only web and store addresses are opened");
        return false;
    }
    std::function<bool(const std::string&)> opener;
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        s.last = *address;
        // Copied so that the call below runs without the lock; an opener that calls back into this
        // class would otherwise deadlock.
        opener = s.opener;
    }
    if (!opener) {
        Log::Info("Open URL: " + *address);
        return true;
    }
    if (!opener(*address)) {
        Log::Error("Could not open " + *address);
        return false;
    }
    return true;
}

void UrlOpener::SetOpener(std::function<bool(const std::string&)> opener) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // An Open already past its copy still uses the previous opener.
    s.opener = std::move(opener);
}

std::string UrlOpener::LastOpened() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.last;
}

}  // namespace engine
