#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "framework/HCSingleton.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"

namespace HALCY::Common {

// Assertion lines are written only where assertions are compiled in.
#ifdef NDEBUG
inline constexpr bool kAssertionsWritten = false;
#else
inline constexpr bool kAssertionsWritten = true;
#endif

// A tag that gets a coloured "[tag]" prefix on tagged lines.
struct LogTagDef {
    std::string tag;
    platform::Color color;
};

// The framework's log gate. Lines reach the engine's debug log only when the config system
// exists and its "logLevel" lets the severity through: 1 passes warnings, errors, assertions
// and exceptions, 2 passes everything, any other value nothing. A format that does not fit its
// arguments is written unformatted. Reach it through HCLogUtility.
class HCLogSystem : public HCSingleton<HCLogSystem> {
    JB_COMPONENT(HCLogSystem)

public:
    std::vector<LogTagDef> defs;  // set on the scene object

    void InitLogSystem();
    void ShutdownLogSystem() {}

    template <class... A>
    void Log(std::string_view format, const A&... args) {
        if (Passes(platform::LogType::Log))
            Write(platform::LogType::Log, format, {platform::ToFormatArg(args)...});
    }
    template <class... A>
    void LogWarning(std::string_view format, const A&... args) {
        if (Passes(platform::LogType::Warning))
            Write(platform::LogType::Warning, format, {platform::ToFormatArg(args)...});
    }
    template <class... A>
    void LogError(std::string_view format, const A&... args) {
        if (Passes(platform::LogType::Error))
            Write(platform::LogType::Error, format, {platform::ToFormatArg(args)...});
    }
    template <class... A>
    void LogAssertion(std::string_view format, const A&... args) {
        if (kAssertionsWritten && Passes(platform::LogType::Assert))
            Write(platform::LogType::Assert, format, {platform::ToFormatArg(args)...});
    }
    void LogException(const std::exception& e);

    // Tagged lines: a tag found in defs (ignoring case) prefixes the format with the tag as
    // written there, in its colour. Assertions go out as warnings.
    template <class... A>
    void TagLog(std::string_view tag, std::string_view format, const A&... args) {
        if (Passes(platform::LogType::Log)) Log(TagFormat(tag, format), args...);
    }
    template <class... A>
    void TagLogWarning(std::string_view tag, std::string_view format, const A&... args) {
        if (Passes(platform::LogType::Warning)) LogWarning(TagFormat(tag, format), args...);
    }
    template <class... A>
    void TagLogAssertion(std::string_view tag, std::string_view format, const A&... args) {
        TagLogWarning(tag, format, args...);
    }
    template <class... A>
    void TagLogError(std::string_view tag, std::string_view format, const A&... args) {
        if (Passes(platform::LogType::Error)) LogError(TagFormat(tag, format), args...);
    }

    // "type: message" of an exception, as the engine's log shows it.
    static std::string DescribeException(const std::exception& e);

private:
    static bool Passes(platform::LogType type);
    static void Write(platform::LogType type, std::string_view format,
                      const std::vector<platform::FormatArg>& args);
    std::string TagFormat(std::string_view tag, std::string_view format) const;
};

}  // namespace HALCY::Common
