#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace HALCY::Common {

// The candidate that completes typed (ignoring case): none gives the empty string, one gives
// itself; with several, each is logged as "\t<key>" and the first in order is returned.
std::string AutoComplete(std::vector<std::string> candidates, std::string_view typed);

}  // namespace HALCY::Common
