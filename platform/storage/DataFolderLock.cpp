/*
 * Keeps a folder to one process with a non-blocking exclusive flock on a file inside it; the lock
 * lasts as long as the descriptor kept in fd_ stays open.
 */
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

Result<> DataFolderLock::Acquire(const std::string& folder) {
    std::string path = (std::filesystem::path(folder) / kFileName).string();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder we cannot write to holds no lock; the store then keeps its keys in memory.
        if (errno == EACCES || errno == EROFS || errno == EPERM) return {};
        return Failure{"cannot make " + path + ": " + std::strerror(errno)};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        int why = errno;
        close(fd);
        return Failure{why == EWOULDBLOCK ? "another jellybox is running on the data folder " + folder
                                          : "cannot lock " + path + ": " + std::strerror(why)};
    }
    // Let go only once the new lock is held, so a failed call keeps the earlier one.
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return {};
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace platform
