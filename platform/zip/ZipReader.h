#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/crypto/Bytes.h"

struct zip;

namespace platform {

// Reads a zip archive (deflated or stored entries, traditional or AES encryption).
class ZipReader {
public:
    struct Entry {
        std::string name;  // as stored, '\' turned into '/'
        uint64_t size = 0;
        uint64_t compressedSize = 0;
        bool isDirectory = false;
        bool encrypted = false;
    };

    // Opens the archive; `password` (may be empty) is used for encrypted entries. Fails when the
    // file is missing or is not a zip archive.
    static Result<std::unique_ptr<ZipReader>> Open(const std::string& path, const std::string& password);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // An entry's content; fails on a wrong password or damaged data.
    Result<Bytes> Read(size_t index);

    // Unpacks every entry below `folder` (created when missing). An archive with a name that
    // would land outside the folder (absolute, a drive, "..", or through a link already in the
    // folder) is refused before anything is written.
    Result<> ExtractAll(const std::string& folder);

    // A relative name with no ".." part: one that stays below the folder it is unpacked into.
    static bool IsSafeName(std::string_view name);

private:
    explicit ZipReader(zip* archive) : archive_(archive) {}
    Result<> Extract(size_t index, const std::string& file);

    zip* archive_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace platform
