#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Opens the archive; `password` (may be empty) is used for encrypted entries. Null with the
    // reason when the file is missing or is not a zip archive.
    static std::unique_ptr<ZipReader> Open(const std::string& path, const std::string& password,
                                           std::string* error);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // An entry's content; nullopt with the reason on a wrong password or damaged data.
    std::optional<Bytes> Read(size_t index, std::string* error);

    // Unpacks every entry below `folder` (created when missing). An archive with a name that
    // would land outside the folder (absolute, a drive, "..", or through a link already in the
    // folder) is refused before anything is written.
    bool ExtractAll(const std::string& folder, std::string* error);

    // A relative name with no ".." part: one that stays below the folder it is unpacked into.
    static bool IsSafeName(std::string_view name);

private:
    explicit ZipReader(zip* archive) : archive_(archive) {}
    bool Extract(size_t index, const std::string& file, std::string* error);

    zip* archive_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace platform
