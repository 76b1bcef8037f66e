#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"

namespace HALCY::Common {

// Named console commands with a description and a handler. InitCommandSystem() adds the
// built-in ones: listcfg, listcmd, clear, copylogs, copylog, deviceid, crash.
class HCCommandSystem : public HCSingleton<HCCommandSystem> {
    JB_COMPONENT(HCCommandSystem)

public:
    using cmdfunc = std::function<void(const std::vector<std::string>& args)>;

    struct Command {
        std::string key;
        std::string desc;
        cmdfunc func;
    };

    // What "clear", "copylogs" and "copylog" reach: the console sets these when it starts and
    // empties them when it goes; until then the three commands do nothing.
    struct ConsoleHooks {
        std::function<void()> clearLogs;
        std::function<void()> copyLogs;
        std::function<void()> copyLog;
    };
    static void SetConsoleHooks(ConsoleHooks hooks);

    HCCommandSystem() = default;
    HCCommandSystem(const HCCommandSystem& o) : HCSingleton(o) {}  // commands are run-time state

    std::vector<Command> commands;

    void InitCommandSystem();
    void ShutdownCommandSystem();

    // Appends; duplicates are allowed and the first match wins.
    void AddCommand(std::string command, std::string desc, cmdfunc func);
    // Removes the first command with exactly this key.
    void RemoveCommand(const std::string& command);
    // "name arg arg": splits at single spaces (empty parts kept), finds the first command whose
    // key equals the name ignoring case and calls it with the rest. False when none or no
    // handler. A handler that throws is reported like an unhandled error: the engine's log
    // gets it as an exception.
    bool ExecuteCommand(const std::string& cmd);
    std::string GetAutoCompleteCommand(const std::string& commandStart) const;
    void PrintCommandList() const;

    void OnDestroy() override;

private:
    static ConsoleHooks& Hooks();
    static void CopyDeviceId();
};

}  // namespace HALCY::Common
