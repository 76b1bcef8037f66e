/*
 * Resolves the two pass phrases, letting a non-empty environment variable win over the JSON
 * resource. Load starts from an empty document, replaces it when the resource parses to an object,
 * then asks Phrase for each value. It returns both phrases or nothing.
 */
#include "game/records/RecordSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/json/Json.h"

namespace {

std::string Phrase(const nlohmann::json& doc, const char* key, const char* envName) {
    if (const char* env = std::getenv(envName); env && *env) return env;
    return platform::JsonString(doc, key);
}

}  // namespace

std::optional<RecordSettings> RecordSettings::Load() {
    // Stays an empty object when the resource is absent or malformed, so the environment alone can
    // still supply both phrases.
    nlohmann::json doc = nlohmann::json::object();
    if (auto text = platform::Resources::LoadText(kResource)) {
        // With exceptions off, a syntax error gives a discarded value, which fails is_object()
        // just as a top-level array does.
        auto parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_object())
            doc = std::move(parsed);
        else
            platform::Debug::LogError(std::string(kResource) + " is not a JSON object");
    }
    RecordSettings s{Phrase(doc, "keyPassPhrase", "JELLYBOX_RECORDS_KEY_PHRASE"),
                     Phrase(doc, "valuePassPhrase", "JELLYBOX_RECORDS_VALUE_PHRASE")};
    if (s.keyPassPhrase.empty() || s.valuePassPhrase.empty()) {
        platform::Debug::LogError(std::string("The record pass phrases are not set (") + kResource +
                                  " or JELLYBOX_RECORDS_KEY_PHRASE / JELLYBOX_RECORDS_VALUE_PHRASE): "
                                  "saved boards and the ranking identity are neither read nor written");
        return std::nullopt;
    }
    return s;
}
