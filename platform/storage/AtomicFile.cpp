/*
 * Replaces a file in one step: the data goes to a sibling with .part added, is flushed to disk,
 * then renamed over the target. Until the rename the old contents stay untouched, and a failed
 * write or rename removes the temporary file.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

Result<> WriteFileAtomically(const std::string& path, ByteView data) {
    std::string temp = path + ".part";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure{"cannot write " + temp + ": " + std::strerror(errno)};
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop continues from the count so far.
    while (written < data.size) {
        ssize_t n = ::write(fd, data.data + written, data.size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == data.size && ::fsync(fd) == 0;
    // Saved because close may overwrite errno.
    int savedErrno = errno;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(ok ? errno : savedErrno);
        ::unlink(temp.c_str());
        return Failure{"cannot write " + path + ": " + why};
    }
    // The rename is a change to the folder, which has to be flushed separately from the file.
    SyncFolder(std::filesystem::path(path).parent_path());
    return {};
}

}  // namespace platform
