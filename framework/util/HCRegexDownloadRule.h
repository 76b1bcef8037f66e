#pragma once
#include <string>
#include <vector>

namespace platform {
class ContentCatalog;
}

namespace HALCY::Common {

// Picks the keys of a catalog to download ahead by the addresses of their bundles. An include
// rule keeps keys with at least one bundle whose address matches; an exclude rule keys whose
// bundles all fail to match. Keys without bundles are never picked.
struct HCRegexDownloadRule {
    std::string expression;  // ECMAScript, searched for anywhere in the bundle's address
    bool exclude = false;

    // In the catalog's key order; nothing (logged) when the expression does not compile.
    std::vector<std::string> GetDownloadableKeys(const platform::ContentCatalog& locator) const;
};

}  // namespace HALCY::Common
