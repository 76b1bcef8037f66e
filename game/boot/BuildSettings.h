#pragma once
#include <memory>
#include <string>

// What the build tooling needs to name, version and sign a release, per phase and platform,
// from the resource "BuildSettings". The running game never reads it. Passwords and signing
// ids are never part of the asset: the tooling takes them from the environment
// (FillSecretsFromEnvironment), and an asset that carries one is refused.
class BuildSettings {
public:
    static constexpr const char* SETTING_FILE_PATH = "BuildSettings";

    struct AndroidBuildPhaseData {
        std::string BUNDLE_ID;
        std::string VERSION;
        int BUNDLE_VERSION_CODE = 0;
        std::string KEY_STORE_NAME;
        std::string KEY_STORE_PASS;  // environment only
        std::string KEY_ALIAS_NAME;
        std::string KEY_ALIAS_PASS;  // environment only
    };
    struct iOSBuildPhaseData {
        std::string BUNDLE_ID;
        std::string BUNDLE_VERSION;
        std::string VERSION;
        std::string TEAM_ID;          // environment only
        std::string PROVISIONING_ID;  // environment only
        std::string PROVISIONING_NAME;
        std::string CERTIFICATED_ID;  // environment only
        std::string METHOD;
    };
    struct ServerPhaseData {
        std::string END_POINT_URL;
    };

    std::string _BUILD_FILE_PREFIX;
    std::string _COMPANY_NAME;
    std::string _ANDROID_APP_NAME;
    std::string _iOS_APP_NAME;
    AndroidBuildPhaseData _ANDROID_ALPHA, _ANDROID_BETA, _ANDROID_RC, _ANDROID_REAL;
    iOSBuildPhaseData _iOS_ALPHA, _iOS_BETA, _iOS_RC, _iOS_REAL;

    // The loaded asset, loaded on first use; nullptr (with the line "BuildSettings instance is
    // null") when it is missing, malformed or carries a secret.
    static BuildSettings* Instance();
    // Parses the asset's text; nullptr with a logged reason for the same faults.
    static std::unique_ptr<BuildSettings> Parse(const std::string& text);

    // The secrets of every phase from JELLYBOX_<PHASE>_<FIELD>, for example
    // JELLYBOX_ANDROID_REAL_KEY_STORE_PASS or JELLYBOX_IOS_RC_TEAM_ID; unset ones stay empty.
    void FillSecretsFromEnvironment();
};
