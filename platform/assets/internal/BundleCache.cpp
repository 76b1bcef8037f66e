#include "platform/assets/internal/BundleCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/crypto/Digest.h"
#include "platform/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace platform::detail {
namespace {

bool MakeFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) *error = "cannot create " + folder + ": " + ec.message();
    return !ec;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Sha256Hex(std::string_view bytes) { return Digest::Hex(Digest::Sha256(ByteView(bytes))); }

BundleCache::BundleCache(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void BundleCache::RemoveIncomplete() const {
    for (const char* sub : {"bundles", "catalogs"}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder_ + sub, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".part") fs::remove(it->path(), ec);
    }
}

std::string BundleCache::PathFor(const ResourceLocation& bundle) const {
    if (!bundle.isRemote()) return bundle.internalId;
    return folder_ + "bundles/" + bundle.hash + ".bundle";
}

bool BundleCache::IsCached(const ResourceLocation& bundle) const {
    std::error_code ec;
    auto size = fs::file_size(PathFor(bundle), ec);
    if (ec) return false;
    return !bundle.isRemote() || static_cast<int64_t>(size) == bundle.size;
}

bool BundleCache::Store(const ResourceLocation& bundle, std::string_view body, std::string* error) const {
    if (static_cast<int64_t>(body.size()) != bundle.size) {
        *error = bundle.primaryKey + ": received " + std::to_string(body.size()) +
                 " bytes, the catalog says " + std::to_string(bundle.size);
        return false;
    }
    if (Sha256Hex(body) != bundle.hash) {
        *error = bundle.primaryKey + ": the content does not match the catalog's hash";
        return false;
    }
    return MakeFolder(folder_ + "bundles", error) &&
           WriteFileAtomically(PathFor(bundle), ByteView(body), error);
}

std::string BundleCache::CatalogStem(const std::string& url) const {
    return folder_ + "catalogs/" + Sha256Hex(url).substr(0, 32);
}

std::optional<BundleCache::CachedCatalog> BundleCache::LoadCatalog(const std::string& url) const {
    auto text = ReadWholeFile(CatalogStem(url) + ".json");
    auto hash = ReadWholeFile(CatalogStem(url) + ".hash");
    if (!text || !hash || Sha256Hex(*text) != *hash) return std::nullopt;
    return CachedCatalog{std::move(*text), std::move(*hash)};
}

bool BundleCache::StoreCatalog(const std::string& url, std::string_view text, const std::string& hash,
                               std::string* error) const {
    // The text first: a crash between the two leaves a pair that disagrees, read as nothing cached.
    return MakeFolder(folder_ + "catalogs", error) &&
           WriteFileAtomically(CatalogStem(url) + ".json", ByteView(text), error) &&
           WriteFileAtomically(CatalogStem(url) + ".hash", ByteView(hash), error);
}

}  // namespace platform::detail
