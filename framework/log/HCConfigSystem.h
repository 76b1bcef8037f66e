#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/log/FerrinSettings.h"

namespace HALCY::Common {

// Named, typed run-time settings with defaults. The entries below exist from construction and
// can be read through their fields at once; InitConfigSystem() registers them (and any other
// entry made since) so that the console can find, change, complete and list them, then applies
// the overrides of the text resource named by "config" ("config_real").
class HCConfigSystem : public HCSingleton<HCConfigSystem> {
    JB_COMPONENT(HCConfigSystem)

public:
    enum class ConfigFlag { IntValue = 0, FloatValue = 1, BoolValue = 2, StringValue = 3 };

    // One entry. Every entry goes on a static list when made, until a config system registers
    // it; an entry must outlive the system that registered it (the system's own entries do).
    class Config {
    public:
        // A secret entry's value is never shown: listings and messages print a mask instead.
        Config(std::string key, std::string value, ConfigFlag flag, std::function<void()> onChangeValue = {},
               bool secret = false);
        ~Config();
        Config(const Config&) = delete;
        Config& operator=(const Config&) = delete;

        // Takes the text when it reads as the entry's type: integer, decimal number, true/false
        // in either case, any text for strings. Otherwise the entry stays as it was, the refusal
        // is written to the engine's log as a warning, and the result is false.
        bool Set(const std::string& newValue, bool executeOnChangeValue);
        void Reset() { Set(defaultValue, false); }
        // The value as listings show it: the text, or a mask for a secret that is set.
        std::string ShownValue() const;
        std::string ToString() const;  // key left-aligned in 30 characters, then the shown value

        std::string key;
        int intValue = 0;
        float floatValue = 0;
        bool boolValue = false;
        std::string stringValue;  // the text last taken
        std::string defaultValue;
        ConfigFlag flags;
        Config* next = nullptr;  // the entry made before this one, while on the static list
        std::function<void()> onChangeValue;
        bool secret = false;
    };

    static constexpr const char* CONFIG_FILENAME = "config_real";

    HCConfigSystem() = default;
    HCConfigSystem(const HCConfigSystem& o) : HCSingleton(o) {}  // a copy starts from the defaults

private:
    FerrinSettings collector_ = FerrinSettings::Load();  // defaults of the collector entries

public:
    Config config{"config", CONFIG_FILENAME, ConfigFlag::StringValue};
    Config ferrin{"ferrin", "0", ConfigFlag::IntValue};
    Config ferrinUrl{"ferrinUrl", collector_.url, ConfigFlag::StringValue};
    Config ferrinProject{"ferrinProject", collector_.project, ConfigFlag::StringValue};
    Config ferrinTimeout{"ferrinTimeout", "3000", ConfigFlag::IntValue};
    Config ferrinLogLevel{"ferrinLogLevel", "0", ConfigFlag::IntValue};
    Config wsIp{"wsIp", "", ConfigFlag::StringValue};
    Config wsReconnecct{"wsReconnecct", "0", ConfigFlag::IntValue};
    Config wsLog{"wsLog", "0", ConfigFlag::IntValue};
    Config httpIp{"httpIp", "", ConfigFlag::StringValue};
    Config analyticsLog{"analyticsLog", "", ConfigFlag::StringValue};
    Config resourceCdnUrl{"resourceCdnUrl", "", ConfigFlag::StringValue};
    Config logLevel{"logLevel", "0", ConfigFlag::IntValue};
    Config bdProgressTime{"bdProgressTime", "1", ConfigFlag::FloatValue};
    Config ttsApiKey{"ttsApiKey", "", ConfigFlag::StringValue, {}, true};
    Config tts{"tts", "0", ConfigFlag::IntValue};
    Config token{"token", collector_.token, ConfigFlag::StringValue, {}, true};

    // Registered entries, the most recently made first; empty until InitConfigSystem().
    std::vector<Config*> configs;

    void InitConfigSystem();
    void ShutdownConfigSystem();

    // Tokens of a config text: lines split at \n, \r or \r\n; lines starting with "//" (after
    // blanks) are comments; other lines are cut at spaces, tabs and double quotes.
    std::vector<std::string> ReadConfig(const std::string& name, std::string_view text) const;
    // Every registered entry whose key equals a token (ignoring case; with removeSeparator
    // after stripping '-' from both ends) takes the token that follows, without its callback.
    void ParseConfig(const std::vector<std::string>& args, bool removeSeparator);
    // The first registered entry with exactly this key takes the value, without its callback.
    void Set(const std::string& key, const std::string& value);
    // Console input: "key value" sets (with the callback), "key" shows; false when not taken.
    bool ExecuteConfig(const std::string& text);
    // The registered key that completes configStart (ignoring case); with several, they are
    // logged and the first in order is returned; empty when none.
    std::string GetAutoCompleteConfig(const std::string& configStart) const;
    void PrintConfigList() const;
    std::string ToString() const;

    void OnDestroy() override;

    // Head of the entries made and not yet registered.
    static Config* staticVars();

private:
    Config* FindIgnoringCase(std::string_view key) const;
};

}  // namespace HALCY::Common
