#pragma once
// Internal to platform/assets: the content cache in the data folder. Bundles are kept under their
// SHA-256 ("bundles/<hash>.bundle"), remote catalogs under a digest of their address
// ("catalogs/<digest>.json" and ".hash"), so no name from a catalog or server ever becomes a path.
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/ResourceLocation.h"
#include "platform/core/Result.h"

namespace platform::detail {

class BundleCache {
public:
    explicit BundleCache(std::string folder = {});  // ends in '/'
    const std::string& folder() const { return folder_; }

    // Removes what an interrupted write left (".part" files).
    void RemoveIncomplete() const;

    // The file that holds a bundle: the cached copy of a remote one, the file itself of a local one.
    std::string PathFor(const ResourceLocation& bundle) const;
    // A remote bundle whose complete copy is here, or a local one whose file exists.
    bool IsCached(const ResourceLocation& bundle) const;
    // Checks a downloaded body against the bundle's size and hash, then stores it.
    Result<> Store(const ResourceLocation& bundle, std::string_view body) const;

    // A remote catalog's cached text and hash, when both are there and agree.
    struct CachedCatalog {
        std::string text, hash;
    };
    std::optional<CachedCatalog> LoadCatalog(const std::string& url) const;
    Result<> StoreCatalog(const std::string& url, std::string_view text, const std::string& hash) const;

private:
    std::string CatalogStem(const std::string& url) const;
    std::string folder_;
};

// The bytes of a file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// SHA-256 of the bytes, lower-case hex.
std::string Sha256Hex(std::string_view bytes);

}  // namespace platform::detail
