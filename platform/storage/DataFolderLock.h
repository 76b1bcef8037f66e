#pragma once
#include <string>

#include "platform/core/Result.h"

namespace platform {

// Holds the data folder for this process, so that a second instance on the same folder is told
// so instead of fighting over the store. The lock is the kernel's on a file in the folder, so it
// goes with the process however it ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "jellybox.lock";

    // Takes the lock on `folder` (which must exist); false when another process holds it or the
    // lock file cannot be made.
    Result<> Acquire(const std::string& folder);
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace platform
