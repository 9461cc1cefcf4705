/*
 * Derives the machine's physical memory from the page figures of sysconf.
 */
#include "engine/core/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace engine::SystemInfo {

int systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying: 2097152 pages of 4096 bytes give 8192.
    const std::int64_t mb = static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<std::int64_t>(mb, 1 << 30));
}

}  // namespace engine::SystemInfo
