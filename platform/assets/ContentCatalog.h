#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/assets/ResourceLocation.h"
#include "platform/core/Result.h"

namespace platform {

// A catalog: JSON that maps addresses and labels to locations. Also the locator of its keys.
//
//   {"name": "builtin",
//    "bundles": {"ui": {"url": "bundles/ui.zip", "size": 1234, "hash": "<sha-256 hex>"}},
//    "entries": [{"address": "UI/Option", "type": "Template", "id": "UI/Option",
//                 "labels": ["popup"], "bundles": ["ui"]}]}
//
// "id" defaults to the address. A bundle's "url" is an https address (http only on loopback) or
// a name relative to the catalog's own folder or address, without "..". Remote bundles need their
// size and hash. Keys are the addresses, then the labels, then the bundle names, each once.
class ContentCatalog {
public:
    static constexpr size_t kMaxInternalIdLength = 1024;

    // Never throws. `base` is the catalog's own path or URL (relative bundle names are resolved
    // against its folder). A catalog with anything out of shape is refused as a whole, with the
    // reason.
    static Result<ContentCatalog> Parse(const std::string& text, const std::string& base);

    const std::string& locatorId() const { return id_; }
    const std::vector<std::string>& keys() const { return keys_; }
    // The locations of a key (an address, a label or a bundle name); false when it has none.
    bool Locate(const std::string& key, std::vector<ResourceLocationPtr>& locations) const;

private:
    std::string id_;
    std::vector<std::string> keys_;
    std::map<std::string, std::vector<ResourceLocationPtr>> locations_;
};

}  // namespace platform
