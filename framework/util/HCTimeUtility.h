#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/device/LocalTime.h"

namespace HALCY::Common {

// Nested pause and resume of game time, and millisecond time stamps. Frame thread only.
class HCTimeUtility {
public:
    // The game time scale to use while nothing pauses; applied at once only when not paused.
    static void SetTimeScale(float scale);
    // Stops game time; n pauses need n resumes.
    static void Pause();
    // Ends one pause; the last one restores the time scale. Without a pause it does nothing.
    static void Resume();
    static bool isPaused() { return state().paused; }
    static platform::Event<>& OnPause() { return state().onPause; }
    static platform::Event<>& OnResume() { return state().onResume; }

    // Milliseconds since 1970-01-01 00:00 UTC as the device's local date and time (localTime has
    // no effect: the result is always local).
    static platform::DateTime Convert_MillisecondsTimeStampToDateTime(int64_t value, bool localTime = true);
    // A decimal number of milliseconds; false and the zero date-time for anything else.
    static bool TryParse_MillisecondsTimestampToDateTime(const std::string& value, platform::DateTime& result,
                                                         bool localTime = true);
    // "MM.dd HH:mm" in local time.
    static std::string Convert_MillisecondsTimestampToString(int64_t timestamp, bool localTime = true);

    // Back to the first-use state (tests start over).
    static void ResetForTests();

private:
    struct State {
        bool initialized = false;
        float curTimeScale = 1;
        int pauseRetainCount = 0;
        bool paused = false;
        platform::Event<> onPause, onResume;
    };
    static State& state();
};

}  // namespace HALCY::Common
