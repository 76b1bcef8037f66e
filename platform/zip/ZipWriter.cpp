#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/zip/internal/ZipOpen.h"

namespace platform {

namespace fs = std::filesystem;

std::unique_ptr<ZipWriter> ZipWriter::Create(const std::string& path, std::string* error) {
    zip_t* archive = detail::OpenZip(path, ZIP_CREATE | ZIP_TRUNCATE, "create", error);
    if (!archive) return nullptr;
    return std::unique_ptr<ZipWriter>(new ZipWriter(archive, path));
}

ZipWriter::~ZipWriter() {
    if (archive_) zip_discard(archive_);
}

void ZipWriter::SetPassword(std::string password) { password_ = std::move(password); }

bool ZipWriter::Added(long long index, std::string* error) {
    if (index < 0) {
        *error = zip_strerror(archive_);
        return false;
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive_, i, ZIP_CM_DEFLATE, 9) != 0 ||
        (!password_.empty() &&
         zip_file_set_encryption(archive_, i, ZIP_EM_AES_256, password_.c_str()) != 0)) {
        *error = zip_strerror(archive_);
        return false;
    }
    return true;
}

bool ZipWriter::AddFile(const std::string& name, const std::string& sourcePath, std::string* error) {
    // libzip opens the source only at Close; say now that it is missing.
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath, ec)) {
        *error = "cannot read " + sourcePath + ": not a file";
        return false;
    }
    zip_source_t* source = zip_source_file(archive_, sourcePath.c_str(), 0, -1);
    if (!source) {
        *error = "cannot read " + sourcePath + ": " + zip_strerror(archive_);
        return false;
    }
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) zip_source_free(source);
    return Added(index, error);
}

bool ZipWriter::AddBytes(const std::string& name, ByteView data, std::string* error) {
    const Bytes& kept = buffers_.emplace_back(data.data, data.data + data.size);
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    if (!source) {
        *error = zip_strerror(archive_);
        return false;
    }
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) zip_source_free(source);
    return Added(index, error);
}

bool ZipWriter::AddDirectory(const std::string& name, std::string* error) {
    if (zip_dir_add(archive_, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0) return true;
    *error = zip_strerror(archive_);
    return false;
}

bool ZipWriter::AddTree(const std::string& folder, const std::string& prefix, std::string* error) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        found.push_back(it->path());
    if (ec) {
        *error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    std::sort(found.begin(), found.end());
    if (found.empty() && !prefix.empty())
        return AddDirectory(prefix.substr(0, prefix.find_last_not_of('/') + 1), error);
    for (const fs::path& p : found) {
        std::string name = prefix + fs::relative(p, folder).generic_string();
        if (fs::is_directory(p)) {
            if (fs::is_empty(p) && !AddDirectory(name, error)) return false;
        } else if (!AddFile(name, p.string(), error)) {
            return false;
        }
    }
    return true;
}

bool ZipWriter::Close(std::string* error) {
    if (!archive_) return false;
    if (zip_close(archive_) == 0) {
        archive_ = nullptr;
        buffers_.clear();
        return true;
    }
    *error = "cannot write " + path_ + ": " + zip_strerror(archive_);
    zip_discard(archive_);
    archive_ = nullptr;
    std::error_code ec;
    fs::remove(path_, ec);
    return false;
}

}  // namespace platform
