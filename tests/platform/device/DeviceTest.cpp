/*
 * Checks what the device layer reports about the machine, and the overrides that replace it. The
 * language cases drive real environment variables through a guard object that restores them.
 * Overrides, screen size and clipboard are shared by the whole process, so tests that set an
 * override pass nullopt afterwards to bring back the detected value. The URL test collects log
 * messages through a listener, because opening an address returns false in all its cases and only
 * the message type tells them apart.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"

using namespace platform;

namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // An unset variable is kept as nullopt, apart from one set to an empty text, so that the
    // destructor can unset it again. The text is copied because the pointer from getenv may not
    // survive a later setenv.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* v = getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < std::size(kNames); ++i)
            saved_[i] ? setenv(kNames[i], saved_[i]->c_str(), 1) : unsetenv(kNames[i]);
    }
    // A null argument unsets its variable, while "" sets it to an empty text. The order of the
    // values must match kNames.
    void Set(const char* language, const char* all, const char* messages, const char* lang) {
        const char* values[] = {language, all, messages, lang};
        for (size_t i = 0; i < std::size(kNames); ++i)
            values[i] ? setenv(kNames[i], values[i], 1) : unsetenv(kNames[i]);
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds one entry for each name in kNames, in the same order; the destructor pairs them by
    // index.
    std::vector<std::optional<std::string>> saved_;
};

TEST(DeviceTest, SystemLanguageFollowsTheLocaleUnlessOverridden) {
    LocaleEnvironment env;
    struct Case {
        const char *language, *all, *messages, *lang;
        SystemLanguage expected;
    };
    // The rows show the precedence: LC_ALL and LC_MESSAGES each win over LANG, and so does the
    // first entry of a LANGUAGE list, "ja" in "ja:en". Empty values count as unset, so the row
    // with three of them falls through to LANG. The C locale and a wholly unset environment both
    // give English, and a language without a value of its own, such as French, gives Other.
    const Case cases[] = {
        {nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8", SystemLanguage::Japanese},
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", SystemLanguage::Korean},
        {nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", SystemLanguage::English},
        {"ja:en", nullptr, nullptr, "fr_FR.UTF-8", SystemLanguage::Japanese},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", SystemLanguage::Other},
        {nullptr, "C.UTF-8", nullptr, "ja_JP.UTF-8", SystemLanguage::English},
        {"", "", "", "ja", SystemLanguage::Japanese},
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    for (const Case& c : cases) {
        env.Set(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(Device::systemLanguage(), c.expected)
            << (c.all ? c.all : "") << "/" << (c.lang ? c.lang : "");
    }
    env.Set(nullptr, nullptr, nullptr, "ko_KR.UTF-8");
    Device::OverrideSystemLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Japanese);
    Device::OverrideSystemLanguage(std::nullopt);
    // The environment still says ko_KR, so clearing the override must bring Korean back.
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Korean);
}

TEST(DeviceTest, SafeAreaIsTheScreenUnlessOverridden) {
    Screen::SetSize(1125, 2436);
    EXPECT_EQ(Device::safeArea(), (Rect{0, 0, 1125, 2436}));
    Device::OverrideSafeArea(Rect{0, 102, 1125, 2202});
    EXPECT_EQ(Device::safeArea(), (Rect{0, 102, 1125, 2202}));
    Device::OverrideSafeArea(std::nullopt);
    // The size is shared by the whole process, so it is set back to 750 by 1334 for the tests that
    // follow.
    Screen::SetSize(750, 1334);
    EXPECT_EQ(Device::safeArea(), (Rect{0, 0, 750, 1334}));
}

TEST(DeviceTest, UniqueIdentifierIsStableAndHidesTheMachineId) {
    std::string id = Device::deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
    std::ifstream in("/etc/machine-id");
    std::string machine;
    std::getline(in, machine);
    // The identifier is in upper case and the machine's file normally in lower case, so without
    // this step the search below could miss a copy of it.
    for (char& c : machine) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Where the file does not exist the line stays empty and there is nothing to compare.
    if (!machine.empty()) {
        EXPECT_EQ(machine.find(id), std::string::npos);
    }
}

TEST(DeviceTest, OpenUrlWithoutAWindowOnlyLogsAndRefusesOtherSchemes) {
    std::vector<std::pair<LogType, std::string>> logged;
    int listener = Debug::AddMessageListener(
        [&](const std::string& m, const std::string&, LogType t) { logged.emplace_back(t, m); });
    // A mailto address is an accepted scheme; the call returns false only because there is no
    // window. That is why its message below is a plain Log and those of the others are errors.
    EXPECT_FALSE(Device::OpenURL("mailto:support@example.com?subject=Bug%20report"));
    EXPECT_EQ(Device::lastOpenedURL(), "mailto:support@example.com?subject=Bug%20report");
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "no scheme at all", "-x http://a"}) {
        EXPECT_FALSE(Device::OpenURL(bad));
        // A refused address is recorded as well, so lastOpenedURL tells what was asked for, not
        // what was opened.
        EXPECT_EQ(Device::lastOpenedURL(), bad);
    }
    Debug::RemoveMessageListener(listener);
    // One message per call: the mailto address and four refused ones. The assertion also guards
    // the access to logged[0].
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[0].first, LogType::Log);
    for (size_t i = 1; i < logged.size(); ++i) EXPECT_EQ(logged[i].first, LogType::Error) << logged[i].second;
}

TEST(DeviceTest, HeadlessClipboardReachabilityOverrideAndMachineText) {
    Device::SetClipboard("device id 1234 ジェリー");
    EXPECT_EQ(Device::clipboard(), "device id 1234 ジェリー");
    Device::SetClipboard("");
    EXPECT_EQ(Device::clipboard(), "");

    Device::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Device::OverrideReachability(std::nullopt);

    EXPECT_FALSE(Device::deviceModel().empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the platform name.
    EXPECT_EQ(Device::operatingSystem().rfind(Device::platformName(), 0), 0u) << Device::operatingSystem();
}

}  // namespace
