/*
 * Turns lists of name/value pairs into a JSON object, and JSON into text for bodies and queries.
 */
#include "framework/net/JsonRequestUtility.h"

#include "framework/log/HCLogUtility.h"

namespace HALCY::Common {

std::optional<nlohmann::ordered_json> JsonRequestUtility::ToJsonObject(
    const std::vector<JsonObjectData>* pairs) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    if (!pairs) return object;
    for (const JsonObjectData& pair : *pairs) {
        // Tested before the assignment, because operator[] would silently overwrite the earlier
        // value.
        if (object.contains(pair.ID)) {
            HCLogUtility::LogError("JsonRequestUtility: the name {0} comes twice; the request is not sent",
                                   pair.ID);
            return std::nullopt;
        }
        object[pair.ID] = nlohmann::ordered_json(pair.Value);
    }
    return object;
}

std::string JsonRequestUtility::ValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // An indent of -1 writes everything on one line, so the number 5 gives 5 and a list gives
    // [1,2]. The replace handler matters because dump throws on invalid UTF-8 by default.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonRequestUtility::Write(const nlohmann::ordered_json& object) {
    return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace HALCY::Common
