/*
 * Checks the addresses and names that a catalog supplies and cuts an address down to its folder.
 * It works on the text alone, without touching files or the network.
 */
#include "platform/assets/internal/ContentUrl.h"

namespace platform::detail {

bool IsAllowedContentUrl(std::string_view url) {
    if (url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    if (url.starts_with("https://")) return url.size() > 8 && url[8] != '/';
    if (!url.starts_with("http://")) return false;
    std::string_view rest = url.substr(7);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string_view::npos) return false;  // no user part to hide a host behind
    // Handled before the cut at ':', which would split the IPv6 address itself. "[::1]:8080"
    // passes, "[::1]x" does not.
    if (host.starts_with("[::1]")) return host.size() == 5 || host[5] == ':';
    std::string_view name = host.substr(0, host.find(':'));
    return name == "127.0.0.1" || name == "localhost";
}

std::string BaseOf(std::string_view urlOrPath) {
    size_t slash = urlOrPath.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(urlOrPath.substr(0, slash + 1));
}

bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last empty part: for "a/" start reaches 2, the size,
    // and the name is refused.
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace platform::detail
