#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace platform {

// The JSON state report written after the last frame (--report): the scene tree plus the
// sections other layers register (the store's keys, the game's summary).
class Report {
public:
    using Section = std::function<nlohmann::json()>;
    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    static nlohmann::json Build();
    static Result<> Write(const std::string& path);
};

}  // namespace platform
