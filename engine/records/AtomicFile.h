#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file replacement that a crash or power loss at any moment leaves as either the old or the
// new content, never a mixture: the bytes go to a temporary file in the same folder ("<name>.tmp"),
// which is flushed to disk and then renamed over the target; the folder is flushed last so that the
// rename itself is durable. A temporary left by an interrupted write is overwritten by the next one.
// Failures throw RecordError naming the path and the system's reason.
class AtomicFile {
  public:
    // Durable: flushed to disk, survives a power loss. CrashSafe: the same replacement without the
    // flushes, which a crash or kill of the program cannot tear either (the rename is atomic and
    // the written pages belong to the system by then), at a fraction of the cost; for files that
    // are rewritten often and written durably at quieter moments.
    enum class Durability { Durable, CrashSafe };
    static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      Durability durability = Durability::Durable);
    static void Write(const std::filesystem::path& path, std::string_view text);

    // The whole file; throws RecordError when it is missing, unreadable or larger than maxSize
    // (checked before anything in proportion to the size is allocated).
    static std::vector<std::uint8_t> Read(const std::filesystem::path& path, std::size_t maxSize);
};

}  // namespace engine
