/*
 * Compiles the expression once, then walks the catalog's keys and tests the internal id of every
 * bundle that a key's locations depend on.
 */
#include "framework/util/HCRegexDownloadRule.h"

#include <regex>

#include "framework/log/HCLogUtility.h"
#include "platform/assets/ContentCatalog.h"

namespace HALCY::Common {

std::vector<std::string> HCRegexDownloadRule::GetDownloadableKeys(
    const platform::ContentCatalog& locator) const {
    std::vector<std::string> keys;
    std::regex pattern;
    try {
        pattern = std::regex(expression, std::regex::ECMAScript | std::regex::optimize);
    } catch (const std::regex_error& e) {
        HCLogUtility::LogError("HCRegexDownloadRule: cannot use the expression {0}: {1}", expression,
                               e.what());
        return keys;
    }
    std::vector<platform::ResourceLocationPtr> locations;
    for (const std::string& key : locator.keys()) {
        if (!locator.Locate(key, locations)) continue;
        // An exclude rule starts at true and one match makes it false; an include rule starts at
        // false and one match makes it true. If one of two bundles matches, include keeps the key
        // and exclude drops it.
        bool keep = exclude;
        bool seen = false;
        for (auto& loc : locations) {
            for (auto& dep : loc->dependencies) {
                if (!dep->isBundle()) continue;
                // Needed for exclude rules, whose keep would otherwise stay true for a key without
                // bundles.
                seen = true;
                // Catalogs cap the length of internal ids, so no search runs on an unbounded text.
                bool match = std::regex_search(dep->internalId, pattern);
                keep = exclude ? keep && !match : keep || match;
            }
        }
        if (keep && seen) keys.push_back(key);
    }
    return keys;
}

}  // namespace HALCY::Common
