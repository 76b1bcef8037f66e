/*
 * Builds a zip archive through libzip, which notes entries as they are added and reads their
 * content only when Close calls zip_close. Source files must therefore stay in place until then.
 * AddFile and AddBytes both finish in Added, which sets the compression and the current password.
 * Close leaves archive_ null whether it succeeds or fails, so nothing may be added after it.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/zip/internal/ZipOpen.h"

namespace platform {

namespace fs = std::filesystem;

Result<std::unique_ptr<ZipWriter>> ZipWriter::Create(const std::string& path) {
    Result<zip_t*> opened = detail::OpenZip(path, ZIP_CREATE | ZIP_TRUNCATE, "create");
    if (!opened) return Failure{opened.error()};
    return std::unique_ptr<ZipWriter>(new ZipWriter(opened.value(), path));
}

ZipWriter::~ZipWriter() {
    if (archive_) zip_discard(archive_);
}

void ZipWriter::SetPassword(std::string password) { password_ = std::move(password); }

// Takes the result of zip_file_add as it is, so a negative index, meaning the add failed, becomes
// a Failure here for both callers.
Result<> ZipWriter::Added(long long index) {
    if (index < 0) return Failure{zip_strerror(archive_)};
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive_, i, ZIP_CM_DEFLATE, 9) != 0 ||
        (!password_.empty() && zip_file_set_encryption(archive_, i, ZIP_EM_AES_256, password_.c_str()) != 0))
        return Failure{zip_strerror(archive_)};
    return {};
}

Result<> ZipWriter::AddFile(const std::string& name, const std::string& sourcePath) {
    // libzip opens the source only at Close; say now that it is missing.
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath, ec)) return Failure{"cannot read " + sourcePath + ": not a file"};
    zip_source_t* source = zip_source_file(archive_, sourcePath.c_str(), 0, -1);
    if (!source) return Failure{"cannot read " + sourcePath + ": " + zip_strerror(archive_)};
    // With ZIP_FL_OVERWRITE, adding a name a second time replaces the earlier entry.
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // The archive owns the source only once the add succeeds.
    if (index < 0) zip_source_free(source);
    return Added(index);
}

Result<> ZipWriter::AddBytes(const std::string& name, ByteView data) {
    // The caller's data may be gone by Close, so it is copied; libzip points into the copy, which
    // must stay unchanged until then.
    const Bytes& kept = buffers_.emplace_back(data.data, data.data + data.size);
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    if (!source) return Failure{zip_strerror(archive_)};
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) zip_source_free(source);
    return Added(index);
}

Result<> ZipWriter::AddDirectory(const std::string& name) {
    if (zip_dir_add(archive_, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0) return {};
    return Failure{zip_strerror(archive_)};
}

Result<> ZipWriter::AddTree(const std::string& folder, const std::string& prefix) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        found.push_back(it->path());
    if (ec) return Failure{"cannot list " + folder + ": " + ec.message()};
    // Directory iteration has no fixed order; sorting gives the same entry order for the same
    // tree.
    std::sort(found.begin(), found.end());
    // With nothing inside to carry the prefix, the prefix itself becomes the folder entry, without
    // its trailing slashes: "a/b/" is cut to "a/b".
    if (found.empty() && !prefix.empty())
        return AddDirectory(prefix.substr(0, prefix.find_last_not_of('/') + 1));
    for (const fs::path& p : found) {
        // The prefix is joined without a separator: "data/" gives "data/x.txt", but "data" gives
        // "datax.txt".
        std::string name = prefix + fs::relative(p, folder).generic_string();
        bool directory = fs::is_directory(p);
        // A folder with content is implied by the names of its entries.
        if (directory && !fs::is_empty(p)) continue;
        if (Result<> added = directory ? AddDirectory(name) : AddFile(name, p.string()); !added) return added;
    }
    return {};
}

Result<> ZipWriter::Close() {
    if (!archive_) return Failure{"cannot write " + path_ + ": the archive is already closed"};
    if (zip_close(archive_) == 0) {
        // A successful zip_close has freed the archive, so the destructor must not discard it
        // again.
        archive_ = nullptr;
        buffers_.clear();
        return {};
    }
    Failure failure{"cannot write " + path_ + ": " + zip_strerror(archive_)};
    // A failed zip_close leaves the archive open, so it is discarded here, after its error text
    // has been copied.
    zip_discard(archive_);
    archive_ = nullptr;
    std::error_code ec;
    fs::remove(path_, ec);
    return failure;
}

}  // namespace platform
