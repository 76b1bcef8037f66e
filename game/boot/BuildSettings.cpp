/*
 * Loads the release settings from a JSON resource into one shared instance and fills the signing
 * secrets from environment variables. Instance fetches the text and hands it to Parse, which
 * visits the phases through ForEachPhase and copies each with the Read overload for its platform.
 * FillSecretsFromEnvironment walks the same list, so a phase added there is both parsed and given
 * its secrets. The secret fields stay empty until that call is made.
 */
#include "game/boot/BuildSettings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/core/Resources.h"
#include "platform/core/RunState.h"
#include "platform/json/Json.h"

using platform::Debug;

namespace {

// The mere presence of one of these names in a phase, even with an empty value, makes Parse refuse
// the asset. The Read overloads skip them, so a new secret belongs here and in
// FillSecretsFromEnvironment but not in Read.
constexpr const char* kSecretFields[] = {"KEY_STORE_PASS", "KEY_ALIAS_PASS", "TEAM_ID", "PROVISIONING_ID",
                                         "CERTIFICATED_ID"};

std::unique_ptr<BuildSettings>& Loaded() {
    static std::unique_ptr<BuildSettings> settings;
    // Registered once, on the first call; it empties the pointer when the engine ends, so a later
    // Instance call loads the asset again.
    [[maybe_unused]] static const bool reset = platform::ResetWhenEngineEnds([] { settings.reset(); });
    return settings;
}

// The phases by their field name without the leading underscore.
template <class Fn>
void ForEachPhase(BuildSettings& s, Fn&& fn) {
    fn("ANDROID_ALPHA", s._ANDROID_ALPHA);
    fn("ANDROID_BETA", s._ANDROID_BETA);
    fn("ANDROID_RC", s._ANDROID_RC);
    fn("ANDROID_REAL", s._ANDROID_REAL);
    fn("iOS_ALPHA", s._iOS_ALPHA);
    fn("iOS_BETA", s._iOS_BETA);
    fn("iOS_RC", s._iOS_RC);
    fn("iOS_REAL", s._iOS_REAL);
}

void Read(const nlohmann::json& o, BuildSettings::AndroidBuildPhaseData& d) {
    d.BUNDLE_ID = platform::JsonString(o, "BUNDLE_ID");
    d.VERSION = platform::JsonString(o, "VERSION");
    // Only an integer is taken; a missing code, or one written as text, leaves the default 0.
    if (auto it = o.find("BUNDLE_VERSION_CODE"); it != o.end() && it->is_number_integer())
        d.BUNDLE_VERSION_CODE = it->get<int>();
    d.KEY_STORE_NAME = platform::JsonString(o, "KEY_STORE_NAME");
    d.KEY_ALIAS_NAME = platform::JsonString(o, "KEY_ALIAS_NAME");
}

void Read(const nlohmann::json& o, BuildSettings::iOSBuildPhaseData& d) {
    d.BUNDLE_ID = platform::JsonString(o, "BUNDLE_ID");
    d.BUNDLE_VERSION = platform::JsonString(o, "BUNDLE_VERSION");
    d.VERSION = platform::JsonString(o, "VERSION");
    d.PROVISIONING_NAME = platform::JsonString(o, "PROVISIONING_NAME");
    d.METHOD = platform::JsonString(o, "METHOD");
}

std::string Env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::unique_ptr<BuildSettings> BuildSettings::Parse(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the check below.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Debug::LogError("BuildSettings: the asset is not a JSON object");
        return nullptr;
    }
    auto settings = std::make_unique<BuildSettings>();
    settings->_BUILD_FILE_PREFIX = platform::JsonString(root, "_BUILD_FILE_PREFIX");
    settings->_COMPANY_NAME = platform::JsonString(root, "_COMPANY_NAME");
    settings->_ANDROID_APP_NAME = platform::JsonString(root, "_ANDROID_APP_NAME");
    settings->_iOS_APP_NAME = platform::JsonString(root, "_iOS_APP_NAME");
    bool secret = false;
    ForEachPhase(*settings, [&](const std::string& phase, auto& data) {
        // Asset keys carry a leading underscore that the phase names lack, so ANDROID_BETA is
        // looked up as _ANDROID_BETA. A missing phase keeps its defaults and is no error.
        auto it = root.find("_" + phase);
        if (it == root.end() || !it->is_object()) return;
        for (const char* field : kSecretFields)
            if (it->contains(field)) {
                Debug::LogError("BuildSettings: _" + phase + "." + field +
                                " must not be in the asset; the build tooling reads it from the environment");
                // Setting a flag lets the scan go on, so one run logs every offending field and
                // not just the first.
                secret = true;
            }
        Read(*it, data);
    });
    if (secret) return nullptr;
    return settings;
}

BuildSettings* BuildSettings::Instance() {
    std::unique_ptr<BuildSettings>& loaded = Loaded();
    // A failed load leaves the pointer empty, so the next call tries again; after a success the
    // stored object is reused.
    if (!loaded)
        if (std::optional<std::string> text = platform::Resources::LoadText(SETTING_FILE_PATH))
            loaded = Parse(*text);
    if (!loaded) Debug::Log(platform::FormatOrRaw("{0} instance is null", "BuildSettings"));
    return loaded.get();
}

void BuildSettings::FillSecretsFromEnvironment() {
    ForEachPhase(*this, [](const std::string& phase, auto& data) {
        // Upper matters for the iOS phases: iOS_RC becomes IOS_RC, which gives the prefix
        // JELLYBOX_IOS_RC_.
        const std::string prefix = "JELLYBOX_" + Upper(phase) + "_";
        // Decided at compile time because the two phase types lack each other's secret fields;
        // data is a reference, so its type must be decayed before the comparison.
        if constexpr (std::is_same_v<std::decay_t<decltype(data)>, AndroidBuildPhaseData>) {
            data.KEY_STORE_PASS = Env(prefix + "KEY_STORE_PASS");
            data.KEY_ALIAS_PASS = Env(prefix + "KEY_ALIAS_PASS");
        } else {
            data.TEAM_ID = Env(prefix + "TEAM_ID");
            data.PROVISIONING_ID = Env(prefix + "PROVISIONING_ID");
            data.CERTIFICATED_ID = Env(prefix + "CERTIFICATED_ID");
        }
    });
}
