/*
 * Turns one log entry into JSON text.
 */
#include "framework/log/FerrinRequest.h"

#include <nlohmann/json.hpp>

namespace HALCY::Common {

std::string FerrinRequest::ToJson() const {
    // The ordered variant keeps insertion order; the plain one would sort the keys.
    nlohmann::ordered_json j;
    j["projectName"] = projectName;
    j["projectVersion"] = projectVersion;
    j["logLevel"] = logLevel;
    j["body"] = body;
    j["callstack"] = callstack;
    // The replace handler stops dump from throwing on invalid UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace HALCY::Common
