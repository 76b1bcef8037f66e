#pragma once
// Internal to platform/assets.
#include <string>
#include <string_view>

namespace platform::detail {

// Content comes over verified TLS; plain http only from this machine (tests, a local server).
bool IsAllowedContentUrl(std::string_view url);
// The folder part of a URL or path, ending in '/' ("https://h/a/c.json" -> "https://h/a/").
std::string BaseOf(std::string_view urlOrPath);
// A relative name that stays below the folder it is joined to: no "..", not absolute, no drive,
// no backslash, no empty part.
bool IsSafeRelativeName(std::string_view name);

}  // namespace platform::detail
