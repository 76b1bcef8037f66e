#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/crypto/Bytes.h"

struct zip;

namespace platform {

// Writes a zip archive. Entries are deflated at level 9 and, once a password is set, encrypted
// with AES-256. Nothing is written until Close; a writer destroyed unclosed leaves no file.
class ZipWriter {
public:
    // Creates the archive at `path`, replacing any.
    static Result<std::unique_ptr<ZipWriter>> Create(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void SetPassword(std::string password);  // empty: none; applies to entries added afterwards

    // Names use '/' between folders and are stored as given.
    Result<> AddFile(const std::string& name, const std::string& sourcePath);
    Result<> AddBytes(const std::string& name, ByteView data);
    Result<> AddDirectory(const std::string& name);  // stored as "name/"
    // Every file under `folder` and every folder with nothing in it (so that it survives), named
    // `prefix` followed by the path below `folder`, in name order.
    Result<> AddTree(const std::string& folder, const std::string& prefix);

    // Writes the archive; on failure no file is left at the path.
    Result<> Close();

private:
    ZipWriter(zip* archive, std::string path) : archive_(archive), path_(std::move(path)) {}
    Result<> Added(long long index);

    zip* archive_ = nullptr;
    std::string path_;
    std::string password_;
    std::deque<Bytes> buffers_;  // kept until Close, which reads them
};

}  // namespace platform
