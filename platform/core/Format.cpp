/*
 * Fills composite format strings such as "{0,8:N2}": FormatComposite copies literal text and
 * splits each item into argument index, alignment and pattern. Strings, and numbers without a
 * pattern, go through Plain; other numbers go through FormatNumber, which takes a standard letter
 * with optional precision or a custom pattern of 0, #, comma and dot. The first error ends the
 * work and returns a message without partial text.
 */
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// Puts a comma wherever a multiple of three digits is left: in "1234567" six are left after the 1
// and three after the 4, giving "1,234,567". Expects bare digits, without sign or point.
std::string Group(std::string digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Splits |v| rounded half away from zero to `decimals` places into integer and fraction digits.
void Fixed(double v, int decimals, std::string& intPart, std::string& fracPart) {
    double scale = std::pow(10.0, decimals);
    // Rounded before printing because printf alone sends exact ties to the even digit: 0.125 to
    // two places becomes 12.5, then 13, then "0.13", where "%.2f" would give "0.12".
    double r = std::round(std::fabs(v) * scale) / scale;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    auto dot = s.find('.');
    intPart = s.substr(0, dot);
    fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
}

bool IsNegative(const FormatArg& a) {
    if (auto* i = std::get_if<int64_t>(&a)) return *i < 0;
    if (auto* d = std::get_if<double>(&a)) return *d < 0;
    return false;
}

// Integers beyond 2^53 can lose digits here, so FormatNumber uses IntegerDigits when no decimals
// are wanted. A string argument would throw.
double AsDouble(const FormatArg& a) {
    if (auto* i = std::get_if<int64_t>(&a)) return static_cast<double>(*i);
    if (auto* u = std::get_if<uint64_t>(&a)) return static_cast<double>(*u);
    return std::get<double>(a);
}

bool IsInteger(const FormatArg& a) {
    return std::holds_alternative<int64_t>(a) || std::holds_alternative<uint64_t>(a);
}

// Decimal digits of |integer| exactly, without going through double.
std::string IntegerDigits(const FormatArg& a) {
    if (auto* u = std::get_if<uint64_t>(&a)) return std::to_string(*u);
    int64_t i = std::get<int64_t>(a);
    // Adds one before negating, because the lowest int64_t has no positive counterpart; the one is
    // given back in unsigned arithmetic.
    uint64_t mag = i < 0 ? static_cast<uint64_t>(-(i + 1)) + 1 : static_cast<uint64_t>(i);
    return std::to_string(mag);
}

std::string Plain(const FormatArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (IsInteger(a)) return (IsNegative(a) ? "-" : "") + IntegerDigits(a);
    double d = std::get<double>(a);
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// The whole text must be one int: "12a", "+3", a leading space and an overflowing value all fail,
// while "-3" passes.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Needs a non-empty pattern and a numeric argument. Digits are built from the magnitude and the
// minus is added last, unless only zeros show: -0.001 with "F2" gives "0.00".
bool FormatNumber(const FormatArg& a, std::string_view pattern, std::string& out, std::string& error) {
    bool neg = IsNegative(a);
    char kind = pattern[0];
    std::string_view rest = pattern.substr(1);
    bool standard = std::string_view("NnFfDdXx").find(kind) != std::string_view::npos &&
                    rest.find_first_not_of("0123456789") == std::string_view::npos;
    if (standard) {
        int precision = -1;
        if (!rest.empty() && !ParseInt(rest, precision)) precision = -1;
        std::string ip, fp;
        switch (kind) {
            case 'N':
            case 'n':
            case 'F':
            case 'f': {
                int d = precision < 0 ? 2 : precision;
                if (IsInteger(a) && d == 0) {
                    ip = IntegerDigits(a);
                } else {
                    Fixed(AsDouble(a), d, ip, fp);
                }
                if (kind == 'N' || kind == 'n') ip = Group(ip);
                out = ip + (fp.empty() ? "" : "." + fp);
                break;
            }
            case 'D':
            case 'd': {
                if (!IsInteger(a)) {
                    error = "format D needs an integer";
                    return false;
                }
                // Precision is a minimum digit count, and the sign comes after the padding: -5
                // with "D3" gives "-005".
                ip = IntegerDigits(a);
                while (static_cast<int>(ip.size()) < precision) ip = "0" + ip;
                out = ip;
                break;
            }
            default: {
                if (!IsInteger(a)) {
                    error = "format X needs an integer";
                    return false;
                }
                // A negative value converts to its 64-bit two's complement, so -1 with "X" gives
                // sixteen F digits.
                uint64_t v = std::holds_alternative<uint64_t>(a)
                                 ? std::get<uint64_t>(a)
                                 : static_cast<uint64_t>(std::get<int64_t>(a));
                char buf[32];
                std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                              static_cast<unsigned long long>(v));
                ip = buf;
                while (static_cast<int>(ip.size()) < precision) ip = "0" + ip;
                out = ip;
                return true;  // hex shows the bits, no sign
            }
        }
        bool zero = out.find_first_not_of("0.,") == std::string::npos;
        if (neg && !zero) out = "-" + out;
        return true;
    }
    // Custom pattern.
    if (pattern.find_first_not_of("0#,.") != std::string_view::npos) {
        error = "unknown number format \"" + std::string(pattern) + "\"";
        return false;
    }
    // Each 0 before the point demands a digit; a comma there only turns grouping on. With
    // "#,##0.0#", 1234.5 is fixed to "1234" and "50", the optional last zero is trimmed, and the
    // result is "1,234.5".
    auto dot = pattern.find('.');
    std::string_view intSpec = pattern.substr(0, dot);
    std::string_view fracSpec = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    int minInt = 0, minFrac = 0, maxFrac = 0;
    for (char c : intSpec)
        if (c == '0') ++minInt;
    for (char c : fracSpec) {
        if (c == '0') ++minFrac, ++maxFrac;
        if (c == '#') ++maxFrac;
    }
    bool grouping = intSpec.find(',') != std::string_view::npos;
    std::string ip, fp;
    if (IsInteger(a) && maxFrac == 0)
        ip = IntegerDigits(a);
    else
        Fixed(AsDouble(a), maxFrac, ip, fp);
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Drops leading zeros so the pattern alone decides on them: 0.5 gives ".5" with "#.0" and
    // "0.5" with "0.0". For all zeros the search returns npos, which min cuts to the full length.
    ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size()));
    while (static_cast<int>(ip.size()) < minInt) ip = "0" + ip;
    // Grouped after padding, so added zeros count as digits: 42 with "0,000" gives "0,042".
    if (grouping) ip = Group(ip);
    out = ip + (fp.empty() ? "" : "." + fp);
    bool zero = out.find_first_not_of("0.,") == std::string::npos;
    if (neg && !zero) out = "-" + out;
    return true;
}

}  // namespace

FormatArg FloatArg(float v) {
    char buf[32];
    // Goes through the float's shortest text, so 0.1f becomes the double 0.1 and not
    // 0.10000000149011612, which a plain cast would give.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

FormatResult FormatComposite(std::string_view f, const std::vector<FormatArg>& args) {
    FormatResult r;
    std::string& out = r.text;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            r.error = "unmatched '}' at " + std::to_string(i);
            return {false, {}, r.error};
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // An item ends at the first closing brace, so a pattern cannot contain one.
        size_t close = f.find('}', i);
        if (close == std::string_view::npos) return {false, {}, "unclosed '{' at " + std::to_string(i)};
        std::string_view item = f.substr(i + 1, close - i - 1);
        i = close;
        std::string_view pattern;
        // The pattern is split off before the comma search; otherwise the comma in "{0:#,##0}"
        // would be read as an alignment.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            pattern = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            std::string_view w = item.substr(comma + 1);
            while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
            if (!ParseInt(w, width)) return {false, {}, "bad alignment \"" + std::string(w) + "\""};
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        int index = 0;
        if (!ParseInt(item, index) || index < 0)
            return {false, {}, "bad argument index \"" + std::string(item) + "\""};
        if (index >= static_cast<int>(args.size()))
            return {false,
                    {},
                    "argument " + std::to_string(index) + " is missing (" + std::to_string(args.size()) +
                        " given)"};
        const FormatArg& a = args[index];
        std::string text;
        if (pattern.empty() || std::holds_alternative<std::string>(a)) {
            text = Plain(a);
        } else if (!FormatNumber(a, pattern, text, r.error)) {
            return {false, {}, r.error};
        }
        // The width is a minimum and never cuts text: 7 gets two spaces before it with width 3,
        // and two after it with width -3.
        int pad = std::abs(width) - static_cast<int>(text.size());
        if (pad > 0) text = width < 0 ? text + std::string(pad, ' ') : std::string(pad, ' ') + text;
        out += text;
    }
    r.ok = true;
    return r;
}

}  // namespace platform
