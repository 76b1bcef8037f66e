/*
 * Forwards the engine's log messages to a collector over HTTP. A listener only puts each message
 * into a locked queue; Update() empties the queue, filters by level and starts one POST per
 * accepted message. Settings are copied from the config system at initialization, so later config
 * changes have no effect until the next initialization, except for the on/off switch, which
 * ResetFerrinEnable() reads again.
 */
#include "framework/log/HCFerrinLogSystem.h"

#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCLogUtility.h"
#include "platform/device/Device.h"
#include "platform/net/WebRequest.h"

namespace HALCY::Common {

void HCFerrinLogSystem::HandleLogQueue::Enqueue(HandleLogData d) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(d));
}

std::deque<HandleLogData> HCFerrinLogSystem::HandleLogQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    // Swaps the whole queue for an empty one, so the lock is not held while entries are handled.
    // Messages logged meanwhile land in the new queue and wait for the next Update().
    return std::exchange(items_, {});
}

HCFerrinLogSystem::~HCFerrinLogSystem() {
    if (listener_) platform::Debug::RemoveMessageListener(listener_);
}

// Can be called again to reread the settings. Without a config system it returns early and leaves
// settings and listener as they were.
void HCFerrinLogSystem::InitFerrinLogSystem() {
    HCLogUtility::Log("initializing ferrin log system...");
    HCConfigSystem* config = HCConfigSystem::Instance();
    if (!config) return;
    ferrinEnable = config->ferrin.intValue != 0;
    ferrinLoglevel = config->ferrinLogLevel.intValue;
    ferrinUrl = config->ferrinUrl.stringValue;
    ferrinTimeout = config->ferrinTimeout.intValue;
    projectName = config->ferrinProject.stringValue;
    projectVersion = platform::Device::applicationVersion();
    token = config->token.stringValue;
    if (token.find_first_of("\r\n") != std::string::npos) {
        // A header cannot carry it; every request would fail and report it again.
        platform::Debug::LogWarning("the collector token holds a line break; entries are sent without it");
        token.clear();
    }
    // The previous listener goes first; with two of them each message would be queued twice.
    if (listener_) platform::Debug::RemoveMessageListener(listener_);
    // Captures the queue handle and not this, and leaves filtering and sending to Update().
    listener_ = platform::Debug::AddMessageListener([queue = handleLogs](const std::string& logString,
                                                                         const std::string& stackTrace,
                                                                         platform::LogType type) {
        queue->Enqueue({logString, stackTrace, type});
    });
}

// The id 0 means no listener, so a second call or the destructor finds nothing to remove. Entries
// already queued stay there.
void HCFerrinLogSystem::ShutdownFerrinLogSystem() {
    if (listener_) platform::Debug::RemoveMessageListener(listener_);
    listener_ = 0;
}

void HCFerrinLogSystem::OnDestroy() { ShutdownFerrinLogSystem(); }

void HCFerrinLogSystem::ResetFerrinEnable() {
    if (HCConfigSystem* config = HCConfigSystem::Instance()) ferrinEnable = config->ferrin.intValue != 0;
}

void HCFerrinLogSystem::Update() {
    for (HandleLogData& d : handleLogs->TakeAll()) HandleLog(d.logString, d.stackTrace, d.type);
}

// Level 1 sends errors, asserts, exceptions and warnings; level 2 adds plain log lines; other
// levels send nothing. Only the error kinds carry the stack trace. While sending is off, messages
// taken from the queue are dropped.
void HCFerrinLogSystem::HandleLog(const std::string& logString, const std::string& stackTrace,
                                  platform::LogType type) {
    if (!ferrinEnable) return;
    switch (type) {
        case platform::LogType::Error:
        case platform::LogType::Assert:
        case platform::LogType::Exception:
            if (ferrinLoglevel == 1 || ferrinLoglevel == 2)
                FerrinSendLog(type, logString, Section("Callstack", stackTrace));
            break;
        case platform::LogType::Warning:
            if (ferrinLoglevel == 1 || ferrinLoglevel == 2) FerrinSendLog(type, logString, "");
            break;
        case platform::LogType::Log:
            if (ferrinLoglevel == 2) FerrinSendLog(type, logString, "");
            break;
    }
}

// Puts the title between two rules of 27 equals signs, with the content on the lines below.
std::string HCFerrinLogSystem::Section(const std::string& title, const std::string& content) {
    const std::string rule(27, '=');
    return rule + " <" + title + "> " + rule + "\r\n" + content + "\r\n";
}

void HCFerrinLogSystem::FerrinSendLog(platform::LogType type, const std::string& body,
                                      const std::string& callstack) {
    FerrinRequest r{projectName, projectVersion, platform::LogTypeName(type), body, callstack};
    // The payload is a JSON array holding this one entry.
    StartRoutine("FerrinSendLog", SendRoutine("[" + r.ToJson() + "]"));
}

// The payload is taken by value because the routine can outlive the caller's temporary string; a
// reference would dangle once it suspends.
platform::Routine HCFerrinLogSystem::SendRoutine(std::string payload) {
    platform::WebRequest request(ferrinUrl, "POST");
    request.SetTimeout(ferrinTimeout);
    request.SetRequestHeader("accept", "application/json");
    if (!payload.empty()) {
        if (!token.empty()) request.SetRequestHeader("Token", token);
        request.SetRequestHeader("Content-Type", "application/json");
        request.SetUploadData(std::move(payload), "");
    }
    // The answer is not looked at: a failed entry is dropped.
    co_await request.Send();
}

}  // namespace HALCY::Common
