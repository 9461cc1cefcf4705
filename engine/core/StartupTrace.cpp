/*
 * Writes start-up milestones to stderr on request; the environment is read once, at the first
 * query.
 */
#include "engine/core/StartupTrace.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

bool StartupTrace::Enabled() {
    static const bool enabled = [] {
        const char* v = std::getenv("BOLTFALL_BOOT_TRACE");
        return v && *v;
    }();
    return enabled;
}

void StartupTrace::Mark(std::string_view step) {
    if (!Enabled()) return;
    // The explicit length is needed because a string_view need not be null-terminated.
    std::fprintf(stderr, "boot-step: %.*s\n", static_cast<int>(step.size()), step.data());
    std::fflush(stderr);
}

}  // namespace engine
