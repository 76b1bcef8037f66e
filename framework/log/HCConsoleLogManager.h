#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/log/HCConsoleLogEntry.h"
#include "framework/util/HCCircularBuffer.h"
#include "framework/util/HCDynamicCircularBuffer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class CanvasGroup;
class InputField;
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace HALCY::Common {

class HCConsoleLogItem;
class HCConsoleLogRecycledListView;

// The console window: every line of the engine's log (from any thread; only queued there),
// kept up to maxLogEntries (the oldest dropped), a scrolling list of them, and a command line
// whose input goes to the command system, then the config system. Toggled by the backquote key
// and the "Console" button drawn at the top of the screen.
class HCConsoleLogManager : public platform::Behaviour {
    JB_COMPONENT(HCConsoleLogManager)
public:
    // Lines from the logging threads; every access holds the lock. Full, it drops its oldest.
    class Queue {
    public:
        void Add(HCQueuedConsoleLogEntry entry, int cap);
        // Everything queued now, oldest first.
        std::vector<HCQueuedConsoleLogEntry> TakeAll();

    private:
        std::mutex mutex_;
        HCDynamicCircularBuffer<HCQueuedConsoleLogEntry> entries_{16};
    };

    HCConsoleLogManager() = default;
    HCConsoleLogManager(const HCConsoleLogManager& o);  // a copy starts empty and uninitialized
    ~HCConsoleLogManager() override;

    bool enableConsole = true;
    int commandHistorySize = 15;
    int maxLogLength = 10000;   // UTF-16 units per entry, message and stack trace together
    int maxLogEntries = 10000;  // entries kept; past it the oldest go
    platform::Ref<HCConsoleLogItem> logItemPrefab;
    platform::Color infoLog{0.85f, 0.85f, 0.85f, 1};
    platform::Color warningLog{1, 0.92f, 0.016f, 1};
    platform::Color errorLog{1, 0.25f, 0.25f, 1};
    platform::Ref<platform::RectTransform> logItemsContainer;
    platform::Ref<platform::InputField> commandInputField;
    platform::Ref<platform::CanvasGroup> logWindowCanvasGroup;
    platform::Ref<platform::ScrollRect> logItemsScrollRect;
    platform::Ref<HCConsoleLogRecycledListView> recycledListView;

    bool isLogWindowVisible = false;
    bool screenDimensionsChanged = true;
    bool snapToBottom = true;
    std::deque<HCConsoleLogEntry> logEntries;
    // The entries the list shows, in order, by number (an entry's number is its position
    // counted from the first entry ever received).
    std::deque<uint64_t> indicesOfListEntriesToShow;
    bool shouldUpdateRecycledListView = false;
    std::shared_ptr<Queue> queuedLogEntries = std::make_shared<Queue>();
    std::vector<platform::Ref<HCConsoleLogItem>> pooledLogItems;
    HCCircularBuffer<std::string> commandHistory{15};
    int commandHistoryIndex = -1;
    std::optional<std::string> unfinishedCommand;
    int indexOfLogEntryToSelectAndFocus = -1;
    // True when the window hides (the game may take input again), false when it shows.
    platform::Event<bool> onMasterInput;
    bool initialized = false;

    void InitConsoleManager();
    void ShowLogWindow();
    void HideLogWindow();
    void ToggleLogWindow();
    // Empties the list and frees every entry kept so far.
    void ClearLogs();
    void CopyLogs();
    void CopyLog();
    void SetSnapToBottom(bool value) { snapToBottom = value; }
    void ValidateScrollPosition();
    // The engine log's listener does no more than this (any thread).
    static void ReceivedLog(Queue& queue, std::string logString, std::string stackTrace,
                            platform::LogType type, int maxLogLength, int maxLogEntries);
    // Cuts message and stack trace so that together they are at most maxLogLength UTF-16 units.
    static void Truncate(std::string& logString, std::string& stackTrace, int maxLogLength);
    void ProcessLog(const HCQueuedConsoleLogEntry& entry);
    // The command line's check of each typed character (Return and Tab included): the
    // character to insert, or 0. Return and Tab only note what to do; that runs in the late
    // step, after the field is done with its text.
    char32_t OnValidateCommand(const std::string& text, int charIndex, char32_t addedChar);
    void PoolLogItem(HCConsoleLogItem& item);
    HCConsoleLogItem* PopLogItem();

    int RowCount() const { return static_cast<int>(indicesOfListEntriesToShow.size()); }
    const HCConsoleLogEntry& EntryAtRow(int row) const;
    platform::Color SeverityMark(platform::LogType type) const;

    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void DropOldestEntries();
    void BrowseHistory();
    void RunPendingInput();
    void Submit(const std::string& command);
    platform::Routine FocusCommandLine();

    int listener_ = 0;
    uint64_t firstEntryNumber_ = 0;  // number of logEntries.front()
    std::optional<std::string> pendingCommand_;
    std::optional<std::string> pendingCompletion_;
    bool wasDragging_ = false;
    platform::Vec2 lastViewportSize_;
};

}  // namespace HALCY::Common
