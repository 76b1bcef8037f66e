#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Debug.h"

namespace platform {

// JSON through nlohmann::json, which is the object model. Records map by member name: declare
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, member1, member2...)
// next to the record, and members missing from a text keep the record's default values.

// Reads `text` as T. Malformed text, or a member of the wrong type, logs an error that names
// `what` and gives nullopt; nothing is thrown.
template <class T>
[[nodiscard]] std::optional<T> ParseJson(std::string_view text, std::string_view what = "JSON text") {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError(std::string(what) + ": not valid JSON");
        return std::nullopt;
    }
    try {
        return j.get<T>();
    } catch (const nlohmann::json::exception& e) {
        Debug::LogError(std::string(what) + ": " + e.what());
        return std::nullopt;
    }
}

// The string member `key` of `object`; `fallback` when the member is missing or not a string, or
// `object` is not an object.
inline std::string JsonString(const nlohmann::json& object, std::string_view key, std::string fallback = {}) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Writes a value as JSON (compact, or indented by `indent` spaces); bytes that are not UTF-8
// become U+FFFD.
template <class T>
std::string ToJson(const T& value, int indent = -1) {
    return nlohmann::json(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
