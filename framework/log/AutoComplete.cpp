/*
 * Completes a typed prefix by filtering the candidates without regard to case, sorting them and
 * returning the first, or an empty string when none fits.
 */
#include "framework/log/internal/AutoComplete.h"

#include <algorithm>

#include "framework/log/HCLogUtility.h"
#include "framework/log/internal/TextCompare.h"

namespace HALCY::Common {

std::string AutoComplete(std::vector<std::string> candidates, std::string_view typed) {
    std::erase_if(candidates, [&](const std::string& c) { return !StartsWithIgnoreCase(c, typed); });
    std::sort(candidates.begin(), candidates.end(), LessIgnoreCase);
    if (candidates.empty()) return {};
    // Several matches are also logged, so the user can see how to narrow the prefix.
    if (candidates.size() > 1)
        for (const std::string& c : candidates) HCLogUtility::Log("\t{0}", c);
    return candidates.front();
}

}  // namespace HALCY::Common
