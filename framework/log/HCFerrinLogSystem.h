#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "framework/HCSingleton.h"
#include "framework/log/FerrinRequest.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"

namespace HALCY::Common {

struct HandleLogData {
    std::string logString;
    std::string stackTrace;
    platform::LogType type;
};

// Ships entries of the engine's debug log to the remote log collector, one POST per entry.
// Idle until InitFerrinLogSystem(); from then on every entry of the process is queued (from any
// thread; nothing else happens there) and handled on the next frame: with shipping enabled
// ("ferrin", or activeFerrin), "ferrinLogLevel" 1 ships errors, assertions, exceptions (with
// their call stack) and warnings, 2 also plain lines. Settings are copied at start. A request
// that fails is dropped; nothing on the frame thread waits for the network.
class HCFerrinLogSystem : public HCSingleton<HCFerrinLogSystem> {
    JB_COMPONENT(HCFerrinLogSystem)

public:
    // Entries from the logging threads, waiting for the frame thread.
    class HandleLogQueue {
    public:
        void Enqueue(HandleLogData d);
        std::deque<HandleLogData> TakeAll();

    private:
        std::mutex mutex_;
        std::deque<HandleLogData> items_;
    };

    HCFerrinLogSystem() = default;
    HCFerrinLogSystem(const HCFerrinLogSystem& o) : HCSingleton(o) {}  // a copy starts idle
    ~HCFerrinLogSystem() override;

    bool ferrinEnable = false;
    int ferrinLoglevel = 0;
    int ferrinTimeout = 0;  // seconds, handed to the request as is
    std::string ferrinUrl;
    std::string projectName;
    std::string projectVersion;
    std::string token;  // sent as the "Token" header; never logged
    std::shared_ptr<HandleLogQueue> handleLogs = std::make_shared<HandleLogQueue>();

    void InitFerrinLogSystem();
    void ShutdownFerrinLogSystem();
    bool activeFerrin() const { return ferrinEnable; }
    void SetActiveFerrin(bool on) { ferrinEnable = on; }
    void ResetFerrinEnable();

    // Ships one entry when it qualifies (frame thread). The engine log's listener does no more
    // than enqueue on handleLogs, which it shares, so that it never touches a component that
    // may be gone.
    void HandleLog(const std::string& logString, const std::string& stackTrace, platform::LogType type);

    // "=========================== <title> ===========================\r\n" + content + "\r\n".
    static std::string Section(const std::string& title, const std::string& content);

    void Update() override;
    void OnDestroy() override;

private:
    void FerrinSendLog(platform::LogType type, const std::string& body, const std::string& callstack);
    platform::Routine SendRoutine(std::string payload);

    int listener_ = 0;
};

}  // namespace HALCY::Common
