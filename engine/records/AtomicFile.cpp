/*
 * Replaces whole files through a temporary neighbour and reads whole files under a size limit,
 * using POSIX calls directly. A write runs in a fixed order: fill the temporary, flush it if
 * asked, close it, rename it over the target, then flush the folder. Failures before the rename
 * remove the temporary and leave the target untouched; a failure after it throws although the new
 * content is already in place. Descriptors are held by a small owner, so a throw still closes
 * them.
 */
#include "engine/records/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/records/RecordError.h"

namespace engine {
namespace {

// Takes the error number as an argument so that a caller can save errno before cleanup calls
// overwrite it.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw RecordError(what + " " + path.string() + ": " + std::strerror(error));
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to the caller and leaves -1 behind, which the destructor skips.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        // A write may accept only part of the data: if 4096 of 10000 bytes are taken, the next
        // round offers the remaining 5904.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       Durability durability) {
    const bool flush = durability == Durability::Durable;
    // A bare name such as "a.json" has no parent path, so the current folder is the one to flush.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // O_TRUNC discards a leftover temporary, and O_NOFOLLOW makes the open fail if the
        // temporary's name is a symbolic link.
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (fd.Get() < 0) Fail("cannot create", temp, errno);
        try {
            WriteAll(fd.Get(), bytes.data(), bytes.size(), temp);
            if (flush && ::fsync(fd.Get()) != 0) Fail("cannot flush", temp, errno);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
        // Closed by hand because some file systems report write errors only here; releasing first
        // keeps the destructor from closing the same number again.
        if (::close(fd.Release()) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            Fail("cannot close", temp, error);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, since unlink may change errno.
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", path, error);
    }
    if (!flush) return;
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) Fail("cannot open folder", folder, errno);
    // Some file systems refuse fsync on folders (EINVAL); the rename is then as durable as they allow.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) Fail("cannot flush folder", folder, errno);
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxSize) {
    // Opening a FIFO for reading waits for a writer, so anything but a regular file is refused
    // before it is opened; the open does not block either, in case the file is swapped meanwhile.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) Fail("cannot open", path, errno);
    if (!S_ISREG(before.st_mode)) throw RecordError("not a regular file: " + path.string());
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) Fail("cannot open", path, errno);
    // Checked again on the open descriptor, because the path may now lead to a different file than
    // the one stat saw.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) throw RecordError("not a regular file: " + path.string());
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        throw RecordError("file " + path.string() + " is larger than " + std::to_string(maxSize) + " bytes");
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // Reads may come back short, so this loops until the size seen by fstat is reached; bytes
    // appended later are not read.
    while (done < data.size()) {
        const ssize_t n = ::read(fd.Get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;  // shrank while reading: keep what is there
        done += static_cast<std::size_t>(n);
    }
    data.resize(done);
    return data;
}

}  // namespace engine
