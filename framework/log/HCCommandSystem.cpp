/*
 * Holds the console's commands as a list of name, description and handler, and runs the one named
 * by the first word of a typed line. InitCommandSystem registers the built-in commands, some of
 * which forward to hooks supplied by the console. Destruction clears the list, which also drops
 * handlers that captured this object.
 */
#include "framework/log/HCCommandSystem.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCLogSystem.h"
#include "framework/log/HCLogUtility.h"
#include "framework/log/internal/AutoComplete.h"
#include "framework/log/internal/TextCompare.h"
#include "platform/core/Debug.h"
#include "platform/device/Device.h"

namespace HALCY::Common {

HCCommandSystem::ConsoleHooks& HCCommandSystem::Hooks() {
    static ConsoleHooks hooks;
    return hooks;
}

void HCCommandSystem::SetConsoleHooks(ConsoleHooks hooks) { Hooks() = std::move(hooks); }

void HCCommandSystem::InitCommandSystem() {
    // The forwarder keeps a pointer to the hook member and reads the hook when the command runs,
    // so hooks may be set after initialization; an unset one does nothing.
    auto forward = [](std::function<void()> ConsoleHooks::*hook) {
        return [hook](const std::vector<std::string>&) {
            if (auto& f = Hooks().*hook) f();
        };
    };
    AddCommand("listcfg", "list configs", [](const std::vector<std::string>&) {
        if (HCConfigSystem* c = HCConfigSystem::Instance()) c->PrintConfigList();
    });
    AddCommand("listcmd", "list commands", [this](const std::vector<std::string>&) { PrintCommandList(); });
    AddCommand("clear", "clear the console", forward(&ConsoleHooks::clearLogs));
    AddCommand("copylogs", "copy all logs to clipboard", forward(&ConsoleHooks::copyLogs));
    AddCommand("copylog", "copy selected log to clipboard", forward(&ConsoleHooks::copyLog));
    AddCommand("deviceid", "copy device ID to clipboard",
               [](const std::vector<std::string>&) { CopyDeviceId(); });
    // Run through ExecuteCommand, this exception is caught and logged, so it exercises exception
    // reporting without ending the process.
    AddCommand("crash", "test crash",
               [](const std::vector<std::string>&) { throw std::runtime_error("crash test"); });
    HCLogUtility::Log("initializing command...");
    HCLogUtility::Log("added {0} commands.", commands.size());
}

void HCCommandSystem::ShutdownCommandSystem() {
    // Also runs on destruction, when a fresh log system must not be brought up.
    if (HCLogSystem::IsCreateSingleton()) HCLogUtility::Log("shutdowning command...");
    commands.clear();
}

void HCCommandSystem::OnDestroy() { ShutdownCommandSystem(); }

void HCCommandSystem::AddCommand(std::string command, std::string desc, cmdfunc func) {
    // Names are not checked for duplicates; the lookups take the first match, so an earlier
    // command hides a later one of the same name.
    commands.push_back({std::move(command), std::move(desc), std::move(func)});
}

// The match is case-sensitive, unlike in ExecuteCommand, and removes at most one entry.
void HCCommandSystem::RemoveCommand(const std::string& command) {
    auto it =
        std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.key == command; });
    if (it != commands.end()) commands.erase(it);
}

bool HCCommandSystem::ExecuteCommand(const std::string& cmd) {
    std::vector<std::string> parts;
    // Each single space separates, so "add  x" yields "add", an empty argument and "x". At least
    // one part is always pushed, even for an empty line, which keeps parts[0] valid below.
    for (size_t at = 0;;) {
        size_t stop = cmd.find(' ', at);
        parts.push_back(cmd.substr(at, stop == std::string::npos ? std::string::npos : stop - at));
        if (stop == std::string::npos) break;
        at = stop + 1;
    }
    auto it = std::find_if(commands.begin(), commands.end(),
                           [&](const Command& c) { return EqualsIgnoreCase(c.key, parts[0]); });
    // False means that no command ran: the name is unknown or its entry has no handler. A handler
    // that throws still counts as executed and returns true.
    if (it == commands.end() || !it->func) return false;
    // The handler may change the list (a command that removes itself): call a copy.
    cmdfunc func = it->func;
    std::vector<std::string> args(parts.begin() + 1, parts.end());
    try {
        func(args);
    } catch (const std::exception& e) {
        platform::Debug::LogException(HCLogSystem::DescribeException(e));
    } catch (...) {
        platform::Debug::LogException("unknown exception in command " + parts[0]);
    }
    return true;
}

std::string HCCommandSystem::GetAutoCompleteCommand(const std::string& commandStart) const {
    // Only the names are copied, because AutoComplete filters and sorts the list it is given, and
    // the order of the commands must stay as registered.
    std::vector<std::string> keys;
    for (const Command& c : commands) keys.push_back(c.key);
    return AutoComplete(std::move(keys), commandStart);
}

void HCCommandSystem::PrintCommandList() const {
    for (const Command& c : commands) HCLogUtility::Log("{0,-20}{1}", c.key, c.desc);
    HCLogUtility::Log("total {0} commands", commands.size());
}

void HCCommandSystem::CopyDeviceId() {
    std::string id = platform::Device::deviceUniqueIdentifier();
    HCLogUtility::Log("Saved UUID : " + id);
    platform::Device::SetClipboard(id);
    HCLogUtility::Log("Device ID is {0}", id);
    HCLogUtility::Log("Copied device ID to clipboard successfully");
}

}  // namespace HALCY::Common
