#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

using FormatArg = std::variant<int64_t, uint64_t, double, std::string>;

struct FormatResult {
    bool ok = false;
    std::string text;   // the formatted text when ok
    std::string error;  // what is wrong with the format when not
    explicit operator bool() const { return ok; }
};

// Composite formatting of the system's format strings: "{index[,alignment][:format]}" with "{{"
// and "}}" as literal braces. Numeric formats: N/n and F/f with a precision ("{0:N0}" is 1,234),
// D/d with a width, X/x, and custom patterns of 0, # , and . ("{0:00}", "{0:0.0}"). A negative
// alignment pads on the right ("{0,-30}"). Missing arguments and broken braces are errors.
FormatResult FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

inline FormatArg ToFormatArg(bool b) { return std::string(b ? "True" : "False"); }
inline FormatArg ToFormatArg(const char* s) { return std::string(s); }
inline FormatArg ToFormatArg(std::string_view s) { return std::string(s); }
inline FormatArg ToFormatArg(const std::string& s) { return s; }
// A float keeps its own shortest text (1.1f shows "1.1", not the double nearest to it).
FormatArg FloatArg(float v);
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
FormatArg ToFormatArg(T v) {
    if constexpr (std::is_same_v<T, float>)
        return FloatArg(v);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(v);
    else if constexpr (std::is_signed_v<T>)
        return static_cast<int64_t>(v);
    else
        return static_cast<uint64_t>(v);
}

template <class... A>
FormatResult Format(std::string_view format, const A&... args) {
    return FormatComposite(format, {ToFormatArg(args)...});
}

// The formatted text, or the format itself unformatted when it does not fit its arguments.
template <class... A>
std::string FormatOrRaw(std::string_view format, const A&... args) {
    FormatResult r = Format(format, args...);
    return r.ok ? r.text : std::string(format);
}

}  // namespace platform
