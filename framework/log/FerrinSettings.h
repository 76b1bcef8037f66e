#pragma once
#include <string>

namespace HALCY::Common {

// Deployment settings of the remote log collector: the resource "config/log_collector" (JSON
// with "url", "project", "token"), each value overridable by the environment variables
// JELLYBOX_FERRIN_URL, JELLYBOX_FERRIN_PROJECT and JELLYBOX_FERRIN_TOKEN. They are the defaults
// of the config entries "ferrinUrl", "ferrinProject" and "token". The token is a secret: it
// comes from the environment in a deployment and is never logged.
struct FerrinSettings {
    std::string url;
    std::string project;
    std::string token;

    static constexpr const char* kResource = "config/log_collector";
    static FerrinSettings Load();
};

}  // namespace HALCY::Common
