/*
 * Decides whether a log line may go out and builds the text the engine's log receives. The level
 * is read from the config system on each call, so a changed level holds from the next line on.
 * Tagged lines first have their format string rewritten and then take the same path as plain ones.
 */
#include "framework/log/HCLogSystem.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCLogUtility.h"
#include "framework/log/internal/TextCompare.h"

namespace HALCY::Common {
namespace {

// Clamping first keeps the result within two hex digits: 1.7 gives 255, and 0.5 gives 127.5, which
// rounds up to 128.
int Channel(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

std::string HexRGB(const platform::Color& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
    return buf;
}

}  // namespace

void HCLogSystem::InitLogSystem() { HCLogUtility::Log("initializing log system..."); }

void HCLogSystem::LogException(const std::exception& e) {
    if (Passes(platform::LogType::Exception)) platform::Debug::LogException(DescribeException(e));
}

std::string HCLogSystem::DescribeException(const std::exception& e) {
    // The dynamic type, which a template over the static type cannot name.
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the mangled name is used instead.
    std::string type = status == 0 && name ? name.get() : typeid(e).name();
    return type + ": " + e.what();
}

bool HCLogSystem::Passes(platform::LogType type) {
    // Asked before Instance(), so a line logged before the config system exists is dropped here.
    if (!HCConfigSystem::IsCreateSingleton()) return false;
    HCConfigSystem* config = HCConfigSystem::Instance();
    if (!config) return false;
    int level = config->logLevel.intValue;
    if (type == platform::LogType::Log) return level == 2;
    return level == 1 || level == 2;
}

void HCLogSystem::Write(platform::LogType type, std::string_view format,
                        const std::vector<platform::FormatArg>& args) {
    platform::FormatResult r = platform::FormatComposite(format, args);
    platform::Debug::Write(type, r.ok ? std::string_view(r.text) : format);
}

// The result is itself a format: red tag "Net" with "got {0}" gives "<color=#FF0000>[Net]</color>
// got {0}", and Write fills the rest. The first matching definition wins.
std::string HCLogSystem::TagFormat(std::string_view tag, std::string_view format) const {
    auto def = std::find_if(defs.begin(), defs.end(),
                            [&](const LogTagDef& d) { return EqualsIgnoreCase(d.tag, tag); });
    if (def == defs.end()) return std::string(format);
    return platform::FormatOrRaw("<color=#{0}>[{1}]</color> {2}", HexRGB(def->color), def->tag, format);
}

}  // namespace HALCY::Common
