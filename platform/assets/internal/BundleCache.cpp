/*
 * Keeps bundles and remote catalogs on disk under names made from digests. Store checks size and
 * hash before it writes, which lets IsCached settle for comparing the length later, while
 * LoadCatalog hashes the text again on each read. Local bundles are not copied in: PathFor returns
 * their own file.
 */
#include "platform/assets/internal/BundleCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/crypto/Digest.h"
#include "platform/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace platform::detail {
namespace {

Result<> MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Failure{"cannot create " + folder + ": " + ec.message()};
    return {};
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Binary mode keeps the bytes unchanged, which the hash comparisons depend on.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Sha256Hex(std::string_view bytes) { return Digest::Hex(Digest::Sha256(ByteView(bytes))); }

BundleCache::BundleCache(std::string folder) : folder_(std::move(folder)) {
    // Paths are built by plain concatenation, so the slash has to be there. An empty folder stays
    // empty and gives paths relative to the working directory.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void BundleCache::RemoveIncomplete() const {
    for (const char* sub : {"bundles", "catalogs"}) {
        std::error_code ec;
        // The error_code overloads make a folder that does not exist yet end the loop at once
        // instead of throwing.
        for (fs::directory_iterator it(folder_ + sub, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".part") fs::remove(it->path(), ec);
    }
}

std::string BundleCache::PathFor(const ResourceLocation& bundle) const {
    if (!bundle.isRemote()) return bundle.internalId;
    // ContentCatalog::Parse lets a remote bundle through only with 64 hex digits as its hash, so
    // the file name holds no separators. Bundles with equal content share one file.
    return folder_ + "bundles/" + bundle.hash + ".bundle";
}

bool BundleCache::IsCached(const ResourceLocation& bundle) const {
    std::error_code ec;
    auto size = fs::file_size(PathFor(bundle), ec);
    if (ec) return false;
    // A remote copy of the wrong length counts as missing. For a local bundle it is enough that
    // the size can be read.
    return !bundle.isRemote() || static_cast<int64_t>(size) == bundle.size;
}

Result<> BundleCache::Store(const ResourceLocation& bundle, std::string_view body) const {
    // The length goes first: it costs nothing, and a truncated body is reported with both sizes
    // rather than as a hash mismatch.
    if (static_cast<int64_t>(body.size()) != bundle.size)
        return Failure{bundle.primaryKey + ": received " + std::to_string(body.size()) +
                       " bytes, the catalog says " + std::to_string(bundle.size)};
    if (Sha256Hex(body) != bundle.hash)
        return Failure{bundle.primaryKey + ": the content does not match the catalog's hash"};
    if (auto made = MakeFolder(folder_ + "bundles"); !made) return made;
    return WriteFileAtomically(PathFor(bundle), ByteView(body));
}

std::string BundleCache::CatalogStem(const std::string& url) const {
    // Keeps 32 hex digits, 128 bits, of the digest. The same url gives the same stem, which is how
    // LoadCatalog finds what StoreCatalog wrote.
    return folder_ + "catalogs/" + Sha256Hex(url).substr(0, 32);
}

std::optional<BundleCache::CachedCatalog> BundleCache::LoadCatalog(const std::string& url) const {
    auto text = ReadWholeFile(CatalogStem(url) + ".json");
    auto hash = ReadWholeFile(CatalogStem(url) + ".hash");
    // An exact comparison: the hash file must hold just the lower-case digits, so even a trailing
    // newline makes the pair read as not cached.
    if (!text || !hash || Sha256Hex(*text) != *hash) return std::nullopt;
    return CachedCatalog{std::move(*text), std::move(*hash)};
}

Result<> BundleCache::StoreCatalog(const std::string& url, std::string_view text,
                                   const std::string& hash) const {
    // The text first: a crash between the two leaves a pair that disagrees, read as nothing cached.
    if (auto made = MakeFolder(folder_ + "catalogs"); !made) return made;
    if (auto written = WriteFileAtomically(CatalogStem(url) + ".json", ByteView(text)); !written)
        return written;
    return WriteFileAtomically(CatalogStem(url) + ".hash", ByteView(hash));
}

}  // namespace platform::detail
