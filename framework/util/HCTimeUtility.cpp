/*
 * Keeps one shared time scale with counted pauses, and turns Unix millisecond timestamps into
 * dates and short text. Every Pause needs its own Resume, and time restarts with the last one.
 */
#include "framework/util/HCTimeUtility.h"

#include <charconv>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace HALCY::Common {
namespace {

// Without an engine only the stored state changes.
void ApplyScale(float scale) {
    if (platform::Engine::Exists()) platform::Time::SetTimeScale(scale);
}

}  // namespace

HCTimeUtility::State& HCTimeUtility::state() {
    static State s;
    if (!s.initialized) {
        s.initialized = true;
        // The starting scale is read from the engine on first use, or is 1 without an engine.
        s.curTimeScale = platform::Engine::Exists() ? platform::Time::timeScale() : 1.0f;
    }
    return s;
}

void HCTimeUtility::SetTimeScale(float scale) {
    State& s = state();
    s.curTimeScale = scale;
    // During a pause the new scale is only remembered: Pause, SetTimeScale(2), Resume ends at 2.
    if (s.pauseRetainCount == 0) ApplyScale(scale);
}

void HCTimeUtility::Pause() {
    State& s = state();
    ++s.pauseRetainCount;
    ApplyScale(0);
    // Nested pauses raise the count but do not fire onPause again.
    if (!s.paused) {
        s.paused = true;
        s.onPause();
    }
}

void HCTimeUtility::Resume() {
    State& s = state();
    // A resume without a pause must not restart time that something else stopped.
    if (s.pauseRetainCount <= 0) return;
    // Compares the count before lowering it. After two pauses the first call sees 2 and returns
    // with 1 left; the second sees 1 and restarts time.
    if (s.pauseRetainCount-- >= 2) return;
    s.pauseRetainCount = 0;
    ApplyScale(s.curTimeScale);
    s.paused = false;
    s.onResume();
}

platform::DateTime HCTimeUtility::Convert_MillisecondsTimeStampToDateTime(int64_t value, bool /*localTime*/) {
    return platform::LocalTime::FromUnixMilliseconds(value);
}

bool HCTimeUtility::TryParse_MillisecondsTimestampToDateTime(const std::string& value,
                                                             platform::DateTime& result, bool localTime) {
    int64_t ms = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, ms);
    // The whole text must be a number that fits: "123ms" stops before the end and fails, and an
    // overflow sets ec.
    if (value.empty() || ec != std::errc() || ptr != end) {
        result = {};
        return false;
    }
    result = Convert_MillisecondsTimeStampToDateTime(ms, localTime);
    return true;
}

std::string HCTimeUtility::Convert_MillisecondsTimestampToString(int64_t timestamp, bool localTime) {
    platform::DateTime t = Convert_MillisecondsTimeStampToDateTime(timestamp, localTime);
    char text[32];
    // Month comes first: 7 March at 9:05 gives "03.07 09:05".
    std::snprintf(text, sizeof text, "%02d.%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
    return text;
}

void HCTimeUtility::ResetForTests() {
    State& s = state();
    // Makes the next use read the engine's scale again.
    s.initialized = false;
    s.pauseRetainCount = 0;
    s.paused = false;
    s.onPause.Clear();
    s.onResume.Clear();
}

}  // namespace HALCY::Common
