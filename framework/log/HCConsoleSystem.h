#pragma once
#include "framework/HCSingleton.h"
#include "platform/core/Ref.h"

namespace HALCY::Common {

class HCConsoleLogManager;

// The on-screen console. InitConsoleSystem() copies the resource template "Console" (its row
// template "ConsoleLogItem" when there is one) under this object and starts it; it does nothing
// while the developer switch is off. The built-in look of both templates is registered by
// RegisterTemplates().
class HCConsoleSystem : public HCSingleton<HCConsoleSystem> {
    JB_COMPONENT(HCConsoleSystem)
public:
    static constexpr const char* kConsoleTemplate = "Console";
    static constexpr const char* kLogItemTemplate = "ConsoleLogItem";
    static void RegisterTemplates();

    platform::Ref<HCConsoleLogManager> logManager;

    void InitConsoleSystem();
    void ClearLogs();
    void CopyLogs();
    void CopyLog();
    void ShutdownConsoleSystem() {}

    void OnDestroy() override;
};

}  // namespace HALCY::Common
