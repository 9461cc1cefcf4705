/*
 * Implements the two stock receivers of a response body, one in memory and one on disk. Data
 * passes through Begin, then Receive per chunk, then Complete. For the file handler the open
 * descriptor marks a part file in progress: OpenPart creates it on demand, and Complete or the
 * destructor closes it.
 */
#include "engine/net/DownloadHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

bool DownloadHandlerBuffer::Begin(std::int64_t expectedBytes) {
    data_.clear();
    // Trust the announced length only as a hint; the request's size cap bounds it already.
    if (expectedBytes > 0 && expectedBytes <= (std::int64_t{1} << 26))
        data_.reserve(static_cast<std::size_t>(expectedBytes));
    return true;
}

bool DownloadHandlerBuffer::Receive(const std::uint8_t* data, std::size_t size) {
    data_.insert(data_.end(), data, data + size);
    return true;
}

DownloadHandlerFile::~DownloadHandlerFile() {
    DropPart();
}

// Does nothing when the part is already open, so every step may call it. O_TRUNC discards what an
// earlier interrupted run left behind.
bool DownloadHandlerFile::OpenPart() {
    if (fd_ >= 0) return true;
    const std::string part = file_ + ".part";
    fd_ = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        SetError("Cannot write '" + part + "': " + std::strerror(errno));
        return false;
    }
    written_ = 0;
    return true;
}

// The descriptor check also protects a finished download: after Complete it is -1, and the
// destructor removes nothing.
void DownloadHandlerFile::DropPart() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::remove((file_ + ".part").c_str());
}

bool DownloadHandlerFile::Begin(std::int64_t) {
    return OpenPart();
}

bool DownloadHandlerFile::Receive(const std::uint8_t* data, std::size_t size) {
    if (!OpenPart()) return false;
    // write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
    // remaining 6. EINTR means a signal interrupted the call before anything was written, so it is
    // retried.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError("Cannot write '" + file_ + ".part': " + std::strerror(errno));
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool DownloadHandlerFile::Complete(bool keep) {
    if (!keep) {
        DropPart();
        return true;
    }
    if (!OpenPart()) return false;  // an empty body still makes an (empty) file
    const std::string part = file_ + ".part";
    // Flush before the rename: otherwise a crash can leave the new name on a file without data.
    const bool synced = ::fsync(fd_) == 0;
    // close may overwrite errno, so the reason for a failed fsync is saved first.
    const int savedErrno = errno;
    ::close(fd_);
    fd_ = -1;
    if (!synced || std::rename(part.c_str(), file_.c_str()) != 0) {
        SetError("Cannot store '" + file_ + "': " + std::strerror(synced ? errno : savedErrno));
        std::remove(part.c_str());
        return false;
    }
    const std::string folder = std::filesystem::path(file_).parent_path().string();
    // Syncing the folder makes the rename itself durable. This is best effort: a failure here does
    // not undo the stored file. A bare file name has no parent path, hence ".".
    if (int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
