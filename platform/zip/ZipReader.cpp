/*
 * Lists and unpacks zip archives through libzip. Both ways of opening end in List, which fills
 * entries_ in libzip's own order, so one index serves both. Read unpacks into memory and Extract
 * into a file, block by block, with WithinLimits checking the real byte counts because the sizes
 * an archive states may be false. ExtractAll checks names, stated sizes and links in full passes
 * before it writes the first file.
 */
#include "platform/zip/ZipReader.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/zip/internal/ZipOpen.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBlock = 64 * 1024;

// True when `inner` is `outer` or below it (both canonical).
bool Within(const fs::path& outer, const fs::path& inner) {
    // Compares whole path parts, not characters: for outer /a/b and inner /a/bc the walk stops at
    // "b" against "bc", before the end of outer, so the answer is false.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

}  // namespace

Result<std::unique_ptr<ZipReader>> ZipReader::Open(const std::string& path, const std::string& password) {
    // ZIP_CHECKCONS adds libzip's consistency checks, so an archive whose structure contradicts
    // itself is refused here.
    Result<zip_t*> opened = detail::OpenZip(path, ZIP_RDONLY | ZIP_CHECKCONS, "open");
    if (!opened) return Failure{opened.error()};
    // The reader owns the archive before List runs, so a failure there discards it through the
    // destructor.
    return List(std::unique_ptr<ZipReader>(new ZipReader(opened.value())), path, password);
}

Result<std::unique_ptr<ZipReader>> ZipReader::OpenBytes(Bytes data, const std::string& name,
                                                        const std::string& password) {
    auto owned = std::make_unique<Bytes>(std::move(data));
    zip_error_t e;
    zip_error_init(&e);
    // The 0 tells libzip neither to copy nor to free the bytes: it reads from this buffer for as
    // long as the archive is open, which is why the reader keeps it.
    zip_source_t* source = zip_source_buffer_create(owned->data(), owned->size(), 0, &e);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &e) : nullptr;
    if (!archive) {
        Failure failure{"cannot open " + name + ": " + zip_error_strerror(&e)};
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        if (source) zip_source_free(source);
        zip_error_fini(&e);
        return failure;
    }
    zip_error_fini(&e);
    std::unique_ptr<ZipReader> reader(new ZipReader(archive));
    reader->bytes_ = std::move(owned);
    return List(std::move(reader), name, password);
}

Result<std::unique_ptr<ZipReader>> ZipReader::List(std::unique_ptr<ZipReader> reader, const std::string& path,
                                                   const std::string& password) {
    zip_t* archive = reader->archive_;
    if (!password.empty()) zip_set_default_password(archive, password.c_str());
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME)) {
            return Failure{"cannot read the entries of " + path + ": " + zip_strerror(archive)};
        }
        Entry e;
        e.name = st.name;
        // Must come before the directory test below: "docs\" becomes "docs/" and is then
        // recognised as a folder.
        std::replace(e.name.begin(), e.name.end(), '\\', '/');
        e.size = st.size;
        e.compressedSize = st.comp_size;
        e.isDirectory = !e.name.empty() && e.name.back() == '/';
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        reader->entries_.push_back(std::move(e));
    }
    return reader;
}

ZipReader::~ZipReader() {
    // Runs before the members are destroyed, so bytes_ still exists while libzip lets go of it.
    if (archive_) zip_discard(archive_);
}

// `bytes` counts the one entry and `total` everything unpacked with it; callers pass stated sizes
// before unpacking and real counts during it. A value equal to a limit passes.
Result<> ZipReader::WithinLimits(size_t index, uint64_t bytes, uint64_t total) const {
    const Entry& e = entries_[index];
    if (bytes > limits_.maxEntryBytes)
        return Failure{e.name + ": larger than " + std::to_string(limits_.maxEntryBytes) + " bytes"};
    if (total > limits_.maxTotalBytes)
        return Failure{e.name + ": the archive unpacks to more than " +
                       std::to_string(limits_.maxTotalBytes) + " bytes"};
    // The division rounds down: with a ratio of 200 and 10000 compressed bytes, 2009999 bytes
    // still pass and 2010000 are refused. Counting at least 1 compressed byte avoids dividing by
    // zero.
    if (bytes > limits_.ratioFloor && bytes / std::max<uint64_t>(e.compressedSize, 1) > limits_.maxRatio)
        return Failure{e.name + ": expands more than " + std::to_string(limits_.maxRatio) + " times"};
    return {};
}

Result<Bytes> ZipReader::Read(size_t index) {
    // An entry that states too large a size fails before any of it is unpacked. Read keeps no sum
    // across calls, so the entry is its own total. `index` must be below entries().size().
    if (Result<> fits = WithinLimits(index, entries_[index].size, entries_[index].size); !fits)
        return Failure{fits.error()};
    zip_file_t* f = zip_fopen_index(archive_, index, 0);
    if (!f) return Failure{entries_[index].name + ": " + zip_strerror(archive_)};
    Bytes out;
    Bytes block(kBlock);
    zip_int64_t n = 0;
    Result<> fits;
    // The check follows each block, so `out` can pass a limit by at most one block before the loop
    // ends.
    while (fits && (n = zip_fread(f, block.data(), block.size())) > 0) {
        out.insert(out.end(), block.begin(), block.begin() + n);
        fits = WithinLimits(index, out.size(), out.size());
    }
    Result<Bytes> read = std::move(out);
    // The error text is taken from `f` before zip_fclose frees it.
    if (!fits)
        read = Failure{fits.error()};
    else if (n < 0)
        read = Failure{entries_[index].name + ": " + zip_file_strerror(f)};
    zip_fclose(f);
    return read;
}

// `total` is the caller's running sum over all entries; each block written here is added to it.
Result<> ZipReader::Extract(size_t index, const std::string& file, uint64_t& total) {
    zip_file_t* f = zip_fopen_index(archive_, index, 0);
    if (!f) return Failure{entries_[index].name + ": " + zip_strerror(archive_)};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    Bytes block(kBlock);
    zip_int64_t n = 0;
    uint64_t bytes = 0;
    Result<> written;
    while (out && written && (n = zip_fread(f, block.data(), block.size())) > 0) {
        out.write(reinterpret_cast<const char*>(block.data()), n);
        bytes += static_cast<uint64_t>(n);
        total += static_cast<uint64_t>(n);
        written = WithinLimits(index, bytes, total);
    }
    // Flushing now brings out a write error that the stream's destructor would swallow. A file
    // that could not be opened ends here too: the loop is skipped, n stays 0 and the flush fails.
    if (written && (n < 0 || !out.flush()))
        written =
            Failure{entries_[index].name + ": " + (n < 0 ? zip_file_strerror(f) : "cannot write " + file)};
    zip_fclose(f);
    return written;
}

bool ZipReader::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive
    size_t start = 0;
    // Tests each part between separators: "a/.." gives "a" and "..", and is refused, while "a..b"
    // is a single part and passes. Both separators count, since callers may pass names that List
    // has not converted.
    while (start <= name.size()) {
        size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

Result<> ZipReader::ExtractAll(const std::string& folder) {
    uint64_t claimed = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!IsSafeName(e.name)) return Failure{"refused an entry that leaves the folder: " + e.name};
        // Catches entries that are acceptable singly but not together: with the default limits,
        // five of 250 MiB reach 1250 MiB, and the fifth is refused.
        claimed += e.size;
        if (Result<> fits = WithinLimits(i, e.size, claimed); !fits) return fits;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // canonical needs an existing path and sets `ec` anew, so a folder that could not be created
    // is reported by the next test.
    fs::path root = fs::canonical(folder, ec);
    if (ec) return Failure{"cannot create " + folder + ": " + ec.message()};
    // Links already in the folder could lead a safe-looking name outside it.
    for (const Entry& e : entries_) {
        // Resolves links in the part of the path that exists and accepts that the rest does not
        // yet. If "docs" in the folder links to /other, "docs/a" becomes /other/a and is refused.
        fs::path target = fs::weakly_canonical(root / e.name, ec);
        if (ec || !Within(root, target))
            return Failure{"refused an entry that leaves the folder through a link: " + e.name};
    }
    uint64_t total = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        fs::path target = root / e.name;
        // An archive need not list its folders, or may list them after their files, so a file's
        // parent folders are made here.
        fs::create_directories(e.isDirectory ? target : target.parent_path(), ec);
        if (ec) return Failure{"cannot create the folder for " + e.name + ": " + ec.message()};
        if (e.isDirectory) continue;
        if (Result<> extracted = Extract(i, target.string(), total); !extracted) return extracted;
    }
    return {};
}

}  // namespace platform
