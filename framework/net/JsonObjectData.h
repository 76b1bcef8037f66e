#pragma once
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace HALCY::Common {

// One name/value pair of a request body or query.
struct JsonObjectData {
    JsonObjectData() = default;
    JsonObjectData(std::string id, nlohmann::json value) : ID(std::move(id)), Value(std::move(value)) {}

    std::string ID;
    nlohmann::json Value;
};

// What came back for one request.
struct ResJsonResult {
    std::string strRequestType;  // the caller's label of the request
    std::string strResJsonText;  // the response body as text
};

}  // namespace HALCY::Common
