#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/net/JsonObjectData.h"

namespace HALCY::Common {

class JsonRequestUtility {
public:
    // One member per pair, in list order; no list gives an empty object. A name that comes twice
    // is refused with a logged error and the result is none.
    static std::optional<nlohmann::ordered_json> ToJsonObject(const std::vector<JsonObjectData>* pairs);
    // The text a value stands for in a query: strings as they are, anything else as JSON.
    static std::string ValueText(const nlohmann::json& value);
    // Indented JSON; text that is not UTF-8 is replaced rather than refused.
    static std::string Write(const nlohmann::ordered_json& object);
};

}  // namespace HALCY::Common
