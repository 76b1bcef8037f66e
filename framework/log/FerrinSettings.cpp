/*
 * Builds the collector settings in two layers, with the JSON resource first and environment
 * variables over it.
 */
#include "framework/log/FerrinSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/json/Json.h"

namespace HALCY::Common {
namespace {

void Pick(const nlohmann::json& doc, const char* key, const char* envName, std::string& out) {
    out = platform::JsonString(doc, key, out);
    // A variable that is set but empty still overrides the resource; only an unset one leaves its
    // value in place.
    if (const char* env = std::getenv(envName)) out = env;
}

}  // namespace

FerrinSettings FerrinSettings::Load() {
    nlohmann::json doc;
    if (auto text = platform::Resources::LoadText(kResource)) {
        doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            platform::Debug::LogWarning(std::string(kResource) +
                                        " is not a JSON object; the collector settings are empty");
            // Falling back to a null document means that a bad resource acts like a missing one,
            // and the environment can still supply the values.
            doc = nlohmann::json();
        }
    }
    FerrinSettings s;
    Pick(doc, "url", "JELLYBOX_FERRIN_URL", s.url);
    Pick(doc, "project", "JELLYBOX_FERRIN_PROJECT", s.project);
    Pick(doc, "token", "JELLYBOX_FERRIN_TOKEN", s.token);
    return s;
}

}  // namespace HALCY::Common
