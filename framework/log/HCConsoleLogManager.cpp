/*
 * Runs the in-game console: it collects log lines, feeds them to a recycled list of rows and
 * executes what is typed. The log listener shortens a line and puts it into a locked queue;
 * LateUpdate() empties that queue into logEntries, drops the oldest, refreshes the list and only
 * then handles typed input. Rows refer to entries by running numbers that survive the removal of
 * older ones. InitConsoleManager() must have run before the frame methods do anything. A submitted
 * line is tried as a command first and as a setting second.
 */
#include "framework/log/HCConsoleLogManager.h"

#include <algorithm>

#include "framework/log/HCCommandSystem.h"
#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCConsoleLogItem.h"
#include "framework/log/HCConsoleLogRecycledListView.h"
#include "framework/log/HCLogUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/crypto/Utf.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace platform;

namespace HALCY::Common {
namespace {

// Truncate() relies on these lengths: 11 units here and 12 for the next one with its line break.
constexpr const char* kTruncated = "<truncated>";  // 11 units
constexpr const char* kTruncatedLine = "<truncated>\n";

// Keeps at most the given number of UTF-16 units and appends the mark. A negative count is raised
// to 0 first, since the cast to size_t would turn it into a huge one.
std::string Cut(const std::string& text, long long units, const char* mark) {
    return std::string(Utf::Utf16Prefix(text, static_cast<size_t>(std::max(0LL, units)))) + mark;
}

}  // namespace

// Queue ---------------------------------------------------------------------------------------

void HCConsoleLogManager::Queue::Add(HCQueuedConsoleLogEntry entry, int cap) {
    // The lock is needed because lines may be added while the frame thread is in TakeAll(). A cap
    // of 0 or less means no limit.
    std::lock_guard lock(mutex_);
    // A burst larger than the console keeps would be dropped on the frame thread anyway.
    while (cap > 0 && entries_.Count() >= cap) entries_.RemoveFirst();
    entries_.Add(std::move(entry));
}

// Moves the lines out oldest first, so that they are processed after the lock is released and
// logging is not held up meanwhile.
std::vector<HCQueuedConsoleLogEntry> HCConsoleLogManager::Queue::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<HCQueuedConsoleLogEntry> out;
    out.reserve(static_cast<size_t>(entries_.Count()));
    while (entries_.Count() > 0) out.push_back(entries_.RemoveFirst());
    return out;
}

// Manager -------------------------------------------------------------------------------------

HCConsoleLogManager::HCConsoleLogManager(const HCConsoleLogManager& o)
    : Behaviour(o),
      enableConsole(o.enableConsole),
      commandHistorySize(o.commandHistorySize),
      maxLogLength(o.maxLogLength),
      maxLogEntries(o.maxLogEntries),
      logItemPrefab(o.logItemPrefab),
      infoLog(o.infoLog),
      warningLog(o.warningLog),
      errorLog(o.errorLog),
      logItemsContainer(o.logItemsContainer),
      commandInputField(o.commandInputField),
      logWindowCanvasGroup(o.logWindowCanvasGroup),
      logItemsScrollRect(o.logItemsScrollRect),
      recycledListView(o.recycledListView) {}

// OnDestroy() sets listener_ to 0 after removing it, so the listener is not removed a second time
// here.
HCConsoleLogManager::~HCConsoleLogManager() {
    if (listener_) Debug::RemoveMessageListener(listener_);
}

void HCConsoleLogManager::OnDestroy() {
    if (listener_) Debug::RemoveMessageListener(listener_);
    listener_ = 0;
}

void HCConsoleLogManager::InitConsoleManager() {
    if (initialized) return;
    logEntries.clear();
    indicesOfListEntriesToShow.clear();
    pooledLogItems.clear();
    // The buffer is made anew to take the configured size; -1 means that no history entry is being
    // shown.
    commandHistory = HCCircularBuffer<std::string>(commandHistorySize);
    commandHistoryIndex = -1;
    if (HCConsoleLogRecycledListView* list = recycledListView.get()) {
        float height = 40;
        if (HCConsoleLogItem* row = logItemPrefab.get())
            if (RectTransform* rt = row->owner().GetComponent<RectTransform>())
                // A template has no parent to measure against; its height is its own.
                height = rt->anchorMin.y == rt->anchorMax.y ? rt->sizeDelta.y : rt->rect().height;
        list->Initialize(this, height);
    }
    if (InputField* field = commandInputField.get())
        field->onValidateInput = [self = Ref<HCConsoleLogManager>(this)](const std::string& text, int at,
                                                                         char32_t c) -> char32_t {
            return self ? self->OnValidateCommand(text, at, c) : c;
        };
    // Position changes without a turn of the wheel are ignored here; drags are handled in
    // LateUpdate().
    if (ScrollRect* scroll = logItemsScrollRect.get())
        scroll->onValueChanged += [self = Ref<HCConsoleLogManager>(this)](Vec2) {
            // A turn of the wheel decides whether the list keeps following the newest line.
            if (self && Input::mouseScrollDelta().y != 0 && self->recycledListView)
                self->snapToBottom = self->recycledListView->AtBottom();
        };
    // The listener captures the shared queue and copies of the limits, not the manager, so a
    // message arriving during teardown still has a valid queue. Later changes to maxLogLength
    // don't reach it.
    std::shared_ptr<Queue> queue = queuedLogEntries;
    int length = maxLogLength, entries = maxLogEntries;
    listener_ = Debug::AddMessageListener(
        [queue, length, entries](const std::string& message, const std::string& stack, LogType type) {
            ReceivedLog(*queue, message, stack, type, length, entries);
        });
    HideLogWindow();
    initialized = true;
}

// Shortens a line to maxLogLength UTF-16 units, marks included, and spares the part that is under
// half the limit. With a limit of 100, a message of 30 and a stack of 90 keep the message and cut
// the stack to 58 + 12 = 70. If both are 80, the message becomes 39 + 11 and the stack 38 + 12, 50
// each. Without a stack, a message of 120 becomes 89 + 11.
void HCConsoleLogManager::Truncate(std::string& logString, std::string& stackTrace, int maxLogLength) {
    const long long M = maxLogLength, h = M / 2;
    const long long message = static_cast<long long>(Utf::Utf16Length(logString));
    if (stackTrace.empty()) {
        if (message > M) logString = Cut(logString, M - 11, kTruncated);
        return;
    }
    const long long stack = static_cast<long long>(Utf::Utf16Length(stackTrace));
    if (message + stack <= M) return;
    if (message < h) {
        stackTrace = Cut(stackTrace, M - message - 12, kTruncatedLine);
    } else if (stack < h) {
        logString = Cut(logString, M - stack - 11, kTruncated);
    } else {
        logString = Cut(logString, h - 11, kTruncated);
        stackTrace = Cut(stackTrace, h - 12, kTruncatedLine);
    }
}

// Static and given all it needs as arguments, so it touches no member of the manager when the
// listener calls it.
void HCConsoleLogManager::ReceivedLog(Queue& queue, std::string logString, std::string stackTrace,
                                      LogType type, int maxLogLength, int maxLogEntries) {
    Truncate(logString, stackTrace, maxLogLength);
    queue.Add({std::move(logString), std::move(stackTrace), type}, maxLogEntries);
}

Color HCConsoleLogManager::SeverityMark(LogType type) const {
    switch (type) {
        case LogType::Log: return infoLog;
        case LogType::Warning: return warningLog;
        // Whatever is neither a plain log nor a warning gets the error colour.
        default: return errorLog;
    }
}

void HCConsoleLogManager::ProcessLog(const HCQueuedConsoleLogEntry& entry) {
    logEntries.push_back({entry.logString, entry.stackTrace, SeverityMark(entry.logType)});
    // Stores a running number rather than a position: with firstEntryNumber_ at 100 and three
    // entries held, the newest gets 102. Dropping old entries then leaves the remaining rows'
    // numbers valid.
    indicesOfListEntriesToShow.push_back(firstEntryNumber_ + logEntries.size() - 1);
    // A hidden window needs no flag, because ShowLogWindow() refreshes the list itself.
    if (isLogWindowVisible) shouldUpdateRecycledListView = true;
}

// Turns the row's running number back into a position: number 105 with firstEntryNumber_ at 100 is
// logEntries[5]. The row must be below the number of rows, as nothing is checked here.
const HCConsoleLogEntry& HCConsoleLogManager::EntryAtRow(int row) const {
    return logEntries[static_cast<size_t>(indicesOfListEntriesToShow[static_cast<size_t>(row)] -
                                          firstEntryNumber_)];
}

// Trims to maxLogEntries; 0 or less keeps everything. With a limit of 1000 and 1010 entries, ten
// are erased, firstEntryNumber_ rises by ten and the rows whose numbers now lie below it go too.
// The list is told how many rows vanished at the top.
void HCConsoleLogManager::DropOldestEntries() {
    if (maxLogEntries <= 0 || logEntries.size() <= static_cast<size_t>(maxLogEntries)) return;
    size_t drop = logEntries.size() - static_cast<size_t>(maxLogEntries);
    logEntries.erase(logEntries.begin(), logEntries.begin() + static_cast<long>(drop));
    firstEntryNumber_ += drop;
    int rows = 0;
    while (!indicesOfListEntriesToShow.empty() && indicesOfListEntriesToShow.front() < firstEntryNumber_) {
        indicesOfListEntriesToShow.pop_front();
        ++rows;
    }
    if (rows > 0 && recycledListView) recycledListView->OnRowsRemovedFromTop(rows);
}

void HCConsoleLogManager::ClearLogs() {
    // Numbering continues after a clear, so no number is used twice. Lines still waiting in the
    // queue are not cleared and appear at the next LateUpdate().
    firstEntryNumber_ += logEntries.size();
    // Swapping with empty containers gives their memory back.
    std::deque<HCConsoleLogEntry>().swap(logEntries);
    std::deque<uint64_t>().swap(indicesOfListEntriesToShow);
    snapToBottom = true;
    if (recycledListView) recycledListView->OnLogEntriesUpdated(true);
}

void HCConsoleLogManager::CopyLogs() {
    std::string all;
    // Only messages are copied, without stack traces.
    for (const HCConsoleLogEntry& e : logEntries) all += e.logString + "\n";
    Device::SetClipboard(all);
    HCLogUtility::Log("Copied all logs to clipboard successfully");
}

void HCConsoleLogManager::CopyLog() {
    // With no row selected the clipboard stays as it was. An expanded row is copied with its stack
    // trace, a collapsed one without.
    HCConsoleLogItem* item = recycledListView ? recycledListView->GetSelectedLogItem() : nullptr;
    if (!item) return;
    Device::SetClipboard(item->ShownText());
    HCLogUtility::Log("Copied selected log to clipboard successfully");
}

void HCConsoleLogManager::ShowLogWindow() {
    if (CanvasGroup* g = logWindowCanvasGroup.get()) {
        g->interactable = true;
        g->blocksRaycasts = true;
        g->alpha = 1;
    }
    isLogWindowVisible = true;
    // Catches up on the lines that arrived while the window was hidden.
    if (recycledListView) recycledListView->OnLogEntriesUpdated(true);
    StartRoutine("FocusCommandLine", FocusCommandLine());
    onMasterInput(false);
}

void HCConsoleLogManager::HideLogWindow() {
    if (CanvasGroup* g = logWindowCanvasGroup.get()) {
        g->interactable = false;
        g->blocksRaycasts = false;
        g->alpha = 0;
    }
    // Takes the focus away, so that a closed console doesn't go on receiving keys.
    if (InputField* field = commandInputField.get(); field && field->isFocused())
        field->DeactivateInputField();
    isLogWindowVisible = false;
    onMasterInput(true);
}

void HCConsoleLogManager::ToggleLogWindow() {
    if (!initialized || !enableConsole) return;
    if (isLogWindowVisible)
        HideLogWindow();
    else
        ShowLogWindow();
}

Routine HCConsoleLogManager::FocusCommandLine() {
    co_await NextFrame();
    // The window may have been closed during the frame just waited, so its state is tested again.
    if (InputField* field = commandInputField.get(); field && isLogWindowVisible) field->ActivateInputField();
    // The field's caret always sits at the end of its text.
    co_await NextFrame();
}

void HCConsoleLogManager::ValidateScrollPosition() {
    ScrollRect* scroll = logItemsScrollRect.get();
    if (!scroll) return;
    // A position at the very bottom is lifted slightly above zero before the rows are refreshed.
    if (scroll->verticalNormalizedPosition() <= 1.17549435e-38f)
        scroll->SetVerticalNormalizedPosition(0.0001f);
    if (recycledListView) recycledListView->OnLogEntriesUpdated(false);
}

// Filters typed characters; 0 stands for a character to leave out. The backquote opens and closes
// the window, so it must not end up in the text. Enter and Tab only note the current text:
// RunPendingInput() acts on it in LateUpdate(), which avoids changing the field from within its
// own callback.
char32_t HCConsoleLogManager::OnValidateCommand(const std::string& text, int, char32_t addedChar) {
    if (addedChar == U'`') return 0;
    if (addedChar == U'\n') {
        pendingCommand_ = text;
        return 0;
    }
    if (addedChar == U'\t') {
        if (!text.empty()) pendingCompletion_ = text;
        return 0;
    }
    return addedChar;
}

// Hides the row through its canvas group and keeps the object, so PopLogItem() can show it again
// without instantiating one.
void HCConsoleLogManager::PoolLogItem(HCConsoleLogItem& item) {
    if (CanvasGroup* g = item.canvasGroup.get()) {
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
    pooledLogItems.emplace_back(&item);
}

// Prefers the row pooled last, skips rows destroyed in the meantime and copies the template only
// when the pool is used up. Gives null when the template or the container is not set, so callers
// must check.
HCConsoleLogItem* HCConsoleLogManager::PopLogItem() {
    while (!pooledLogItems.empty()) {
        Ref<HCConsoleLogItem> item = pooledLogItems.back();
        pooledLogItems.pop_back();
        if (!item) continue;
        if (CanvasGroup* g = item->canvasGroup.get()) {
            g->alpha = 1;
            g->blocksRaycasts = true;
        }
        return item.get();
    }
    HCConsoleLogItem* prefab = logItemPrefab.get();
    RectTransform* container = logItemsContainer.get();
    if (!prefab || !container) return nullptr;
    SceneObject* copy = Instantiate(prefab->owner(), &container->owner());
    copy->SetActive(true);
    return copy->GetComponent<HCConsoleLogItem>();
}

void HCConsoleLogManager::Update() {
    if (initialized && enableConsole && Input::GetKeyDown(KeyCode::BackQuote)) ToggleLogWindow();
}

void HCConsoleLogManager::OnGUI() {
    if (!initialized) return;
    const float w = static_cast<float>(Screen::width());
    // A 200 wide button centred at the top: on a screen 1920 wide it starts at 960 - 100 = 860.
    // ToggleLogWindow() ignores the press while enableConsole is false.
    if (GuiWidgets::Button({w / 2 - 100, 0, 200, 80}, "Console", Color{0.25f, 0.55f, 1, 1}, 30))
        ToggleLogWindow();
}

void HCConsoleLogManager::LateUpdate() {
    if (!initialized) return;
    // The queue is emptied even while the window is hidden, so the history is complete when it
    // opens. Dropping follows at once, before the list reads any row.
    for (HCQueuedConsoleLogEntry& e : queuedLogEntries->TakeAll()) ProcessLog(e);
    DropOldestEntries();
    HCConsoleLogRecycledListView* list = recycledListView.get();
    if (isLogWindowVisible && list) {
        if (shouldUpdateRecycledListView) {
            list->OnLogEntriesUpdated(false);
            shouldUpdateRecycledListView = false;
        }
        if (indexOfLogEntryToSelectAndFocus >= 0) {
            // A request beyond the last row is discarded, not kept for later. While the window is
            // hidden the request waits.
            if (indexOfLogEntryToSelectAndFocus < RowCount())
                list->SelectAndFocusOnLogItemAtIndex(indexOfLogEntryToSelectAndFocus);
            indexOfLogEntryToSelectAndFocus = -1;
        }
    }
    if (list && list->viewportTransform) {
        Vec2 size = list->viewportTransform->size();
        // Comparing sizes each frame catches window resizes and rotations alike.
        if (size.x != lastViewportSize_.x || size.y != lastViewportSize_.y) screenDimensionsChanged = true;
        if (screenDimensionsChanged) {
            lastViewportSize_ = size;
            list->OnViewportHeightChanged();
            screenDimensionsChanged = false;
        }
    }
    if (ScrollRect* scroll = logItemsScrollRect.get()) {
        // A drag lets the list go; ending it at the bottom makes it follow again.
        if (scroll->dragging()) snapToBottom = false;
        if (wasDragging_ && !scroll->dragging() && list) snapToBottom = list->AtBottom();
        wasDragging_ = scroll->dragging();
        // Comes after the list updates above, so that it applies to the content as it now stands.
        if (snapToBottom) scroll->SetVerticalNormalizedPosition(0);
    }
    BrowseHistory();
    RunPendingInput();  // last: a command may close or destroy the console
}

// Up walks to older entries and Down back. With three entries, the first Up saves the typed text
// and shows entry 2, further ones 1 and 0, where it stays. Down past entry 2 returns to -1 and
// restores the saved text.
void HCConsoleLogManager::BrowseHistory() {
    InputField* field = commandInputField.get();
    if (!isLogWindowVisible || !field || !field->isFocused() || commandHistory.Count() == 0) return;
    if (Input::GetKeyDown(KeyCode::UpArrow)) {
        if (commandHistoryIndex == -1) {
            commandHistoryIndex = commandHistory.Count() - 1;
            unfinishedCommand = field->text();
        } else if (commandHistoryIndex > 0) {
            --commandHistoryIndex;
        }
        field->SetText(commandHistory[commandHistoryIndex]);
    } else if (Input::GetKeyDown(KeyCode::DownArrow) && commandHistoryIndex != -1) {
        if (++commandHistoryIndex < commandHistory.Count()) {
            field->SetText(commandHistory[commandHistoryIndex]);
        } else {
            commandHistoryIndex = -1;
            field->SetText(unfinishedCommand.value_or(""));
            unfinishedCommand.reset();
        }
    }
}

// Each pending text is moved to a local and reset before use, so it runs once and stays valid even
// if the command destroys the manager.
void HCConsoleLogManager::RunPendingInput() {
    if (pendingCompletion_) {
        std::string typed = std::move(*pendingCompletion_);
        pendingCompletion_.reset();
        std::string done;
        if (HCCommandSystem* c = HCCommandSystem::Instance()) done = c->GetAutoCompleteCommand(typed);
        // Setting names are tried only when no command completes the text; if neither does, the
        // field is left alone.
        if (done.empty())
            if (HCConfigSystem* c = HCConfigSystem::Instance()) done = c->GetAutoCompleteConfig(typed);
        if (!done.empty() && commandInputField) commandInputField->SetText(done);
    }
    if (pendingCommand_) {
        std::string command = std::move(*pendingCommand_);
        pendingCommand_.reset();
        Submit(command);
    }
}

void HCConsoleLogManager::Submit(const std::string& command) {
    if (InputField* field = commandInputField.get()) field->SetText("");
    if (command.empty()) return;
    // Only a repeat of the latest entry is skipped; the same command may occur again further back.
    if (commandHistory.Count() == 0 || commandHistory[commandHistory.Count() - 1] != command)
        commandHistory.Add(command);
    unfinishedCommand.reset();
    commandHistoryIndex = -1;
    snapToBottom = true;
    Debug::Log("> " + command);
    // The command may hide, clear or destroy the console: nothing of it is touched afterwards.
    bool taken = false;
    if (HCCommandSystem* c = HCCommandSystem::Instance()) taken = c->ExecuteCommand(command);
    // A line like "logLevel 2" names no built-in command, so it falls through to the settings. The
    // warning comes only when both refuse it.
    if (!taken)
        if (HCConfigSystem* c = HCConfigSystem::Instance()) taken = c->ExecuteConfig(command);
    if (!taken) Debug::LogWarning("unknown command '" + command + "'");
}

}  // namespace HALCY::Common
