/*
 * Keeps typed settings that are made as objects, registered in one sweep and then changed by text.
 * Constructing an entry parses its default and puts it at the head of a static list;
 * InitConfigSystem() moves that list into configs and applies the tokens of a text resource.
 * Lookups walk configs, so an entry made later stays unknown until InitConfigSystem() runs again.
 * File tokens, code and console input all end in Config::Set(), which changes an entry only when
 * the text reads as its type.
 */
#include "framework/log/HCConfigSystem.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "framework/log/HCLogUtility.h"
#include "framework/log/internal/AutoComplete.h"
#include "framework/log/internal/TextCompare.h"
#include "platform/core/Assert.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

namespace HALCY::Common {
namespace {

// A local static, so the head exists before the first entry is made, even if that entry is a
// static object of another source file.
HCConfigSystem::Config*& Head() {
    static HCConfigSystem::Config* head = nullptr;
    return head;
}

// The casts matter: isspace() is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading '+'; the settings may carry one.
std::string_view WithoutPlus(std::string_view s) {
    // A plus before a minus stays, so "+5" reads as 5 while "+-5" is refused by from_chars.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

bool ReadInt(std::string_view text, int& out) {
    std::string_view s = WithoutPlus(Trim(text));
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12x" stops at the x and is refused, as are an empty text
    // and a number beyond int. out is written only after this test, which lets Config::Set() keep
    // the old value on failure.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool ReadFloat(std::string_view text, float& out) {
    std::string_view s = WithoutPlus(Trim(text));
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", hence the test for a finite number.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ReadBool(std::string_view text, bool& out) {
    std::string_view s = Trim(text);
    if (EqualsIgnoreCase(s, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(s, "false")) {
        out = false;
        return true;
    }
    return false;
}

const char* TypeName(HCConfigSystem::ConfigFlag f) {
    switch (f) {
        case HCConfigSystem::ConfigFlag::IntValue: return "an integer";
        case HCConfigSystem::ConfigFlag::FloatValue: return "a decimal number";
        case HCConfigSystem::ConfigFlag::BoolValue: return "true or false";
        case HCConfigSystem::ConfigFlag::StringValue: return "a text";
    }
    return "a value";
}

}  // namespace

// Config -------------------------------------------------------------------------------------

HCConfigSystem::Config::Config(std::string k, std::string value, ConfigFlag flag,
                               std::function<void()> onChange, bool isSecret)
    : key(std::move(k)),
      defaultValue(value),
      flags(flag),
      onChangeValue(std::move(onChange)),
      secret(isSecret) {
    // The default goes through the same parser as later values, so the typed field and stringValue
    // are filled before the entry is listed.
    bool ok = Set(value, false);
    JB_ASSERT(ok, "a config entry's default must read as its type");
    next = Head();
    Head() = this;
}

// Unlinks an entry that was not yet registered, so the static list keeps no dangling pointer. A
// registered entry is no longer on that list, and its pointer in configs is not removed here.
HCConfigSystem::Config::~Config() {
    for (Config** link = &Head(); *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            break;
        }
}

bool HCConfigSystem::Config::Set(const std::string& newValue, bool executeOnChangeValue) {
    bool ok = true;
    switch (flags) {
        case ConfigFlag::BoolValue: ok = ReadBool(newValue, boolValue); break;
        case ConfigFlag::FloatValue: ok = ReadFloat(newValue, floatValue); break;
        case ConfigFlag::IntValue: ok = ReadInt(newValue, intValue); break;
        case ConfigFlag::StringValue: break;
    }
    if (!ok) {
        platform::Debug::LogWarning("config " + key + ": \"" + newValue + "\" is not " + TypeName(flags) +
                                    "; it stays " + ShownValue());
        return false;
    }
    // The text is kept as given: " 5 " leaves intValue at 5 but stringValue with its blanks. The
    // callback comes last so that it sees the new value.
    stringValue = newValue;
    if (executeOnChangeValue && onChangeValue) onChangeValue();
    return true;
}

std::string HCConfigSystem::Config::ShownValue() const {
    return secret && !stringValue.empty() ? std::string("********") : stringValue;
}

std::string HCConfigSystem::Config::ToString() const {
    return platform::FormatOrRaw("{0,-30}{1}", key, ShownValue());
}

// HCConfigSystem -----------------------------------------------------------------------------

HCConfigSystem::Config* HCConfigSystem::staticVars() { return Head(); }

void HCConfigSystem::InitConfigSystem() {
    // next must be read before it is cleared. Emptying the head afterwards means a second call
    // appends only entries made since.
    for (Config* c = Head(); c;) {
        Config* older = c->next;
        c->next = nullptr;
        configs.push_back(c);
        c = older;
    }
    Head() = nullptr;

    // Registration comes first because ParseConfig() searches configs. Without the resource the
    // defaults stay.
    if (auto text = platform::Resources::LoadText(config.stringValue))
        ParseConfig(ReadConfig(config.stringValue, *text), false);

    HCLogUtility::Log("initializing config...");
    HCLogUtility::Log("added {0} configs.", configs.size());
}

void HCConfigSystem::ShutdownConfigSystem() {
    platform::Debug::Log("shutdowning config...");
    configs.clear();
}

void HCConfigSystem::OnDestroy() { ShutdownConfigSystem(); }

std::vector<std::string> HCConfigSystem::ReadConfig(const std::string& name, std::string_view text) const {
    HCLogUtility::Log("reading config...{0}", name);
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

        size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line.substr(first, 2) == "//") continue;
        size_t at = 0;
        while (at < line.size()) {
            // Quotes separate just as blanks do: the line "tts" "1" gives tts and 1, and a quoted
            // value with a space in it falls into two tokens.
            size_t start = line.find_first_not_of(" \t\"", at);
            if (start == std::string_view::npos) break;
            size_t stop = line.find_first_of(" \t\"", start);
            if (stop == std::string_view::npos) stop = line.size();
            tokens.emplace_back(line.substr(start, stop - start));
            at = stop;
        }
    }
    return tokens;
}

void HCConfigSystem::ParseConfig(const std::vector<std::string>& args, bool removeSeparator) {
    // Steps by one token, not by pairs: in logLevel 2 tts 1, the 2 is also tried as a name and
    // matches no built-in key. The last token can only be a value.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        std::string_view name = args[i];
        if (removeSeparator) {
            size_t first = name.find_first_not_of('-');
            name = first == std::string_view::npos ? std::string_view() : name.substr(first);
            // For a name of dashes only, find_last_not_of gives npos, and npos + 1 wraps to 0,
            // which keeps the name empty.
            name = name.substr(0, name.find_last_not_of('-') + 1);
        }
        for (Config* c : configs)
            if (EqualsIgnoreCase(c->key, name)) c->Set(args[i + 1], false);
    }
}

void HCConfigSystem::Set(const std::string& key, const std::string& value) {
    for (Config* c : configs)
        if (c->key == key) {
            c->Set(value, false);
            return;
        }
}

HCConfigSystem::Config* HCConfigSystem::FindIgnoringCase(std::string_view key) const {
    for (Config* c : configs)
        if (EqualsIgnoreCase(c->key, key)) return c;
    return nullptr;
}

bool HCConfigSystem::ExecuteConfig(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t at = 0; at < text.size();) {
        size_t stop = text.find(' ', at);
        if (stop == std::string::npos) stop = text.size();
        if (stop > at) parts.push_back(text.substr(at, stop - at));
        at = stop + 1;
    }
    // Runs of spaces give no empty parts, so the limit of two means a value set here can't contain
    // a space.
    if (parts.empty() || parts.size() > 2) return false;
    Config* c = FindIgnoringCase(parts[0]);
    if (!c) return false;
    if (parts.size() == 2) {
        // A refused value still ends in true: the key was known and Set() has logged the refusal,
        // so the caller need not report an unknown command.
        if (c->Set(parts[1], true)) HCLogUtility::Log("{0} set to {1}", c->key, c->ShownValue());
    } else {
        HCLogUtility::Log("{0} is {1}", c->key, c->ShownValue());
    }
    return true;
}

std::string HCConfigSystem::GetAutoCompleteConfig(const std::string& configStart) const {
    std::vector<std::string> keys;
    for (Config* c : configs) keys.push_back(c->key);
    return AutoComplete(std::move(keys), configStart);
}

void HCConfigSystem::PrintConfigList() const {
    for (Config* c : configs) HCLogUtility::Log("{0,-30}{1}", c->key, c->ShownValue());
    HCLogUtility::Log("total {0} configs", configs.size());
}

std::string HCConfigSystem::ToString() const {
    std::string out;
    for (Config* c : configs) out += c->ToString() + "\r\n";
    return out;
}

}  // namespace HALCY::Common
