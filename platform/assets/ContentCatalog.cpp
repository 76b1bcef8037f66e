/*
 * Turns catalog JSON into an index from keys to shared locations and answers lookups from it.
 * Parse reads the bundles first, because entries refer to them by name and point at the same
 * location objects. Entries follow, and labels and bundle names are indexed last. The first
 * malformed part returns a Failure, so a half-built catalog never reaches the caller.
 */
#include "platform/assets/ContentCatalog.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/assets/internal/ContentUrl.h"

namespace platform {
namespace {

using nlohmann::json;

// Accepts lower-case digits only, so ParseBundle lowers the case before it asks.
bool IsSha256Hex(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// AssetBundle is left out on purpose of the list: an entry cannot declare a bundle, which has to
// come from the "bundles" object.
bool KnownType(const std::string& t) {
    for (const char* known : {ResourceType::Template, ResourceType::TextAsset, ResourceType::Bytes,
                              ResourceType::Texture2D, ResourceType::AudioClip, ResourceType::Scene})
        if (t == known) return true;
    return false;
}

// A string member within the cap, or the fallback when absent; nullopt when malformed.
std::optional<std::string> Text(const json& o, const char* name, const std::string& fallback) {
    auto it = o.find(name);
    // Absent and malformed stay distinct: a missing member takes the fallback, which is not
    // measured against the cap, while a JSON null or number gives nullopt.
    if (it == o.end()) return fallback;
    if (!it->is_string()) return std::nullopt;
    std::string s = it->get<std::string>();
    if (s.size() > ContentCatalog::kMaxInternalIdLength) return std::nullopt;
    return s;
}

Result<ResourceLocation> ParseBundle(const std::string& name, const json& b, const std::string& base) {
    auto fail = [&](const std::string& why) { return Failure{"bundle " + name + ": " + why}; };
    if (!b.is_object()) return fail("not an object");
    auto url = Text(b, "url", "");
    if (!url || url->empty())
        return fail("needs a url of at most " + std::to_string(ContentCatalog::kMaxInternalIdLength) +
                    " characters");
    ResourceLocation loc;
    loc.primaryKey = name;
    loc.resourceType = ResourceType::AssetBundle;
    if (url->find("://") != std::string::npos) {
        if (!detail::IsAllowedContentUrl(*url))
            return fail("only https addresses (http on loopback): " + *url);
        loc.internalId = *url;
    } else {
        if (!detail::IsSafeRelativeName(*url))
            return fail("a name that leaves the catalog's folder: " + *url);
        loc.internalId = detail::BaseOf(base) + *url;
    }
    if (auto it = b.find("size"); it != b.end()) {
        // Fractions and quoted numbers are not integers and fail here. An unsigned value beyond
        // the int64_t range turns negative in the conversion, so it is refused as well.
        if (!it->is_number_integer() || it->get<int64_t>() < 0) return fail("size is not a length");
        loc.size = it->get<int64_t>();
    }
    auto hash = Text(b, "hash", "");
    if (!hash) return fail("hash is not text");
    for (char& c : *hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!hash->empty() && !IsSha256Hex(*hash)) return fail("hash is not a SHA-256 in hex");
    loc.hash = *hash;
    // Tested on the joined id, so a relative url in a remote catalog counts as remote too.
    // BundleCache names the file after the hash and compares the size, so neither may be missing;
    // a size of 0 is treated like an absent one.
    if (loc.isRemote() && (loc.hash.empty() || loc.size <= 0))
        return fail("a remote bundle needs its size and hash");
    return loc;
}

}  // namespace

Result<ContentCatalog> ContentCatalog::Parse(const std::string& text, const std::string& base) {
    // The last argument turns parse exceptions off; bad syntax comes back as a discarded value
    // instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failure{"not a JSON object"};
    ContentCatalog c;
    // Without a name the catalog is identified by its base; if that is empty too, the catalog is
    // refused.
    auto id = Text(doc, "name", base);
    if (!id || id->empty()) return Failure{"name is not text"};
    c.id_ = *id;

    std::map<std::string, ResourceLocationPtr> bundles;
    std::vector<std::string> bundleOrder;
    if (auto it = doc.find("bundles"); it != doc.end()) {
        if (!it->is_object()) return Failure{"bundles is not an object"};
        for (auto& [name, value] : it->items()) {
            if (name.empty() || name.size() > kMaxInternalIdLength)
                return Failure{"a bundle name is empty or too long"};
            auto loc = ParseBundle(name, value, base);
            if (!loc) return Failure{loc.error()};
            bundles[name] = std::make_shared<const ResourceLocation>(std::move(loc).value());
            bundleOrder.push_back(name);
        }
    }

    std::set<std::string> seen;
    // The set decides only whether the key is listed, while the location is appended either way.
    // Two entries labelled "popup" give one key with two locations.
    auto addKey = [&](const std::string& key, ResourceLocationPtr loc) {
        if (seen.insert(key).second) c.keys_.push_back(key);
        c.locations_[key].push_back(std::move(loc));
    };
    // Labels wait here until the entries are read, so that keys_ lists every address before the
    // first label.
    std::vector<std::pair<std::string, ResourceLocationPtr>> labelled;
    auto entries = doc.find("entries");
    if (entries != doc.end() && !entries->is_array()) return Failure{"entries is not a list"};
    if (entries != doc.end()) {
        for (size_t i = 0; i < entries->size(); ++i) {
            const json& e = (*entries)[i];
            auto fail = [&](const std::string& why) {
                return Failure{"entry " + std::to_string(i) + ": " + why};
            };
            if (!e.is_object()) return fail("not an object");
            auto address = Text(e, "address", "");
            if (!address || address->empty())
                return fail("needs an address of at most " + std::to_string(kMaxInternalIdLength) +
                            " characters");
            auto type = Text(e, "type", "");
            if (!type || !KnownType(*type)) return fail("unknown type");
            // An absent id falls back to the address, but an id given as an empty string is
            // refused.
            auto internalId = Text(e, "id", *address);
            if (!internalId || internalId->empty())
                return fail("id is not text or longer than " + std::to_string(kMaxInternalIdLength));
            ResourceLocation loc;
            loc.primaryKey = *address;
            loc.internalId = *internalId;
            loc.resourceType = *type;
            if (auto it = e.find("bundles"); it != e.end()) {
                if (!it->is_array()) return fail("bundles is not a list");
                for (auto& b : *it) {
                    // end() stands for both a non-string and an unknown name, so one test below
                    // covers the two.
                    auto found = b.is_string() ? bundles.find(b.get<std::string>()) : bundles.end();
                    if (found == bundles.end()) return fail("names a bundle the catalog does not have");
                    // Copies the pointer, not the location: entries that name the same bundle
                    // share one object.
                    loc.dependencies.push_back(found->second);
                }
            }
            auto shared = std::make_shared<const ResourceLocation>(std::move(loc));
            addKey(*address, shared);
            if (auto it = e.find("labels"); it != e.end()) {
                if (!it->is_array()) return fail("labels is not a list");
                for (auto& l : *it) {
                    if (!l.is_string() || l.get<std::string>().empty()) return fail("a label is not text");
                    labelled.emplace_back(l.get<std::string>(), shared);
                }
            }
        }
    }
    // A label spelled like an address adds its location under that key, after the ones already
    // there, and the key keeps its earlier place in keys_.
    for (auto& [label, loc] : labelled) addKey(label, loc);
    for (auto& name : bundleOrder) addKey(name, bundles[name]);
    return c;
}

bool ContentCatalog::Locate(const std::string& key, std::vector<ResourceLocationPtr>& locations) const {
    auto it = locations_.find(key);
    if (it == locations_.end()) return false;
    // Replaces whatever the caller's vector held; on a miss the vector is left untouched.
    locations = it->second;
    return true;
}

}  // namespace platform
