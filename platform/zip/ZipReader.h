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
    // The same over an archive held in memory; `name` tells it apart in errors.
    static Result<std::unique_ptr<ZipReader>> OpenBytes(Bytes data, const std::string& name,
                                                        const std::string& password);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // What unpacking may produce, so that a small archive cannot fill memory or the disk. An
    // entry that expands more than `maxRatio` times is refused once it passes `ratioFloor` bytes
    // (small entries of repeated bytes shrink a lot for real).
    struct Limits {
        uint64_t maxEntryBytes = 256ull << 20;
        uint64_t maxTotalBytes = 1ull << 30;
        uint64_t maxRatio = 200;
        uint64_t ratioFloor = 1 << 20;
    };
    void SetLimits(const Limits& limits) { limits_ = limits; }

    const std::vector<Entry>& entries() const { return entries_; }
    // An entry's content; fails on a wrong password, damaged data or an entry beyond the limits.
    Result<Bytes> Read(size_t index);

    // Unpacks every entry below `folder` (created when missing). An archive with a name that
    // would land outside the folder (absolute, a drive, "..", or through a link already in the
    // folder), or whose entries together are beyond the limits, is refused before anything is
    // written; an entry found larger than it claims stops the unpacking.
    Result<> ExtractAll(const std::string& folder);

    // A relative name with no ".." part: one that stays below the folder it is unpacked into.
    static bool IsSafeName(std::string_view name);

private:
    explicit ZipReader(zip* archive) : archive_(archive) {}
    static Result<std::unique_ptr<ZipReader>> List(std::unique_ptr<ZipReader> reader, const std::string& path,
                                                   const std::string& password);
    Result<> Extract(size_t index, const std::string& file, uint64_t& total);
    // Whether `bytes` read so far of the entry are still within the limits.
    Result<> WithinLimits(size_t index, uint64_t bytes, uint64_t total) const;

    zip* archive_ = nullptr;
    std::unique_ptr<Bytes> bytes_;  // the archive itself, when opened from memory
    std::vector<Entry> entries_;
    Limits limits_;
};

}  // namespace platform
