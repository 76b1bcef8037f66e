#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/input/Input.h"

namespace platform {

// A replayable script of timed input, one event a line:
//   <when> touch <finger> <x> <y> down|move|up     (screen pixels, origin bottom-left)
//   <when> tap <x> <y>                             (finger 0 down, up one frame later)
//   <when> key down|up <name>                      (escape, return, tab, `, up, down, ...)
//   <when> text <characters>                       (typed text: the rest of the line, UTF-8)
//   <when> pause | resume | quit
// <when> is a frame number ("120") or seconds of unscaled time ("2.5s"), at most a day; fingers
// are 0 to 31. '#' starts a comment.
class InputScript {
public:
    static constexpr size_t kMaxBytes = 4 << 20;

    struct Event {
        enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Text, Pause, Resume, Quit };
        Kind kind;
        bool atTime = false;
        double when = 0;  // frame number or seconds
        int finger = 0;
        Vec2 position;
        KeyCode key = KeyCode::None;
        std::string text;
    };

    // Parses the text; a failure says which line is wrong (the line shown with unprintable
    // bytes escaped).
    Result<> Parse(const std::string& text);
    // Reads a file of at most kMaxBytes; a folder, an unreadable or a larger file fails.
    Result<> Load(const std::string& path);

    // Events due at this frame, in script order; each is handed out once.
    std::vector<Event> Due(unsigned long long frame, double unscaledTime);
    // Applies due touch and key events to Input and returns the rest (pause, resume, quit).
    std::vector<Event> Apply(unsigned long long frame, double unscaledTime);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace platform
