/*
 * Builds the ranking settings in layers: the defaults of the struct, then the JSON resource, then
 * the environment, where a later layer replaces an earlier one. Bad input in a layer normally
 * leaves the earlier value standing. The address check is separate: loading does not apply it, so
 * whoever uses a loaded address has to ask.
 */
#include "game/ranking/RankingSettings.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/json/Json.h"
#include "platform/net/WebRequest.h"

namespace {

// A variable that is set but empty still wins and makes the text empty.
void PickText(const nlohmann::json& doc, const char* key, const char* envName, std::string& out) {
    out = platform::JsonString(doc, key, out);
    if (const char* env = std::getenv(envName)) out = env;
}

void PickInt(const nlohmann::json& doc, const char* key, const char* envName, int low, int high, int& out) {
    auto it = doc.find(key);
    // Clamped as 64 bits before narrowing, so a huge number cannot wrap: a timeout of 500 becomes
    // 120. A fraction such as 10.5 is ignored.
    if (it != doc.end() && it->is_number_integer()) out = std::clamp<int64_t>(it->get<int64_t>(), low, high);
    if (const char* env = std::getenv(envName)) {
        char* end = nullptr;
        long v = std::strtol(env, &end, 10);
        // The whole text has to be a number: "30" is taken, while "30s" and empty text are
        // ignored.
        if (end != env && *end == 0) out = static_cast<int>(std::clamp<long>(v, low, high));
    }
}

}  // namespace

RankingSettings RankingSettings::Load() {
    nlohmann::json doc = nlohmann::json::object();
    if (auto text = platform::Resources::LoadText(kResource)) {
        doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            platform::Debug::LogWarning(std::string(kResource) +
                                        " is not a JSON object; ranking defaults apply");
            // Back to an empty object, so the lookups below find nothing and the defaults stay.
            doc = nlohmann::json::object();
        }
    }
    RankingSettings s;
    auto enabled = doc.find("enabled");
    if (enabled != doc.end() && enabled->is_boolean()) s.enabled = enabled->get<bool>();
    // Any text other than "0" switches rankings on, even an empty one.
    if (const char* env = std::getenv("JELLYBOX_RANKING_ENABLED")) s.enabled = std::string(env) != "0";
    PickText(doc, "url", "JELLYBOX_RANKING_URL", s.url);
    PickInt(doc, "timeoutSeconds", "JELLYBOX_RANKING_TIMEOUT", 1, 120, s.timeoutSeconds);
    PickInt(doc, "topCount", "JELLYBOX_RANKING_TOP", 1, 1000, s.topCount);
    PickText(doc, "geoUrl", "JELLYBOX_RANKING_GEO_URL", s.geoUrl);
    PickText(doc, "developerUrl", "JELLYBOX_RANKING_DEVELOPER_URL", s.developerUrl);
    while (!s.url.empty() && s.url.back() == '/') s.url.pop_back();
    return s;
}

bool RankingSettings::IsAllowedServiceUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    const std::string http = "http://";
    if (url.rfind(http, 0) != 0) return false;
    std::string host = url.substr(http.size());
    host = host.substr(0, host.find('/'));
    // Bracketed IPv6 hosts are handled before the port is cut off, because that cut stops at the
    // first colon and would leave just "[".
    if (!host.empty() && host.front() == '[') return host.rfind("[::1]", 0) == 0;
    host = host.substr(0, host.find(':'));
    return platform::WebRequest::IsLoopbackHost(host);
}
