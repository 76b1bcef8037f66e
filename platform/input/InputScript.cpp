/*
 * Reads a text script of timed input events and replays it into Input. Load checks and reads the
 * file, and Parse turns each line into one or two events and sorts them by time. Once per frame,
 * Apply takes the events that Due finds ripe, feeds touches, keys and text to Input, and hands the
 * rest back to its caller. Apply belongs after Input::BeginFrame, which would otherwise wipe the
 * presses and text just fed. A cursor into the sorted list makes each event fire once.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// A script spans at most a day of play; later times would never fire.
constexpr double kMaxSeconds = 24 * 60 * 60;
// The same day counted in frames at 60 a second: 5184000.
constexpr double kMaxFrame = kMaxSeconds * 60;
constexpr int kMaxFinger = 31;

// Reads the first word of a line: "90" is frame 90 and "1.5s" is 1.5 seconds. "1.5" is refused,
// since a frame number takes no decimal point, and so is a lone "s".
bool ParseWhen(const std::string& word, InputScript::Event& e) {
    bool seconds = !word.empty() && word.back() == 's';
    std::string number = seconds ? word.substr(0, word.size() - 1) : word;
    // Digits and one decimal point only: no sign, exponent, "inf" or "nan".
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(number.begin(), number.end(), '.') > (seconds ? 1 : 0) || number == ".")
        return false;
    e.atTime = seconds;
    e.when = std::strtod(number.c_str(), nullptr);
    return e.when <= (seconds ? kMaxSeconds : kMaxFrame);
}

// The line as it appears in an error: bytes that are not printable ASCII are shown as \xNN.
std::string Escaped(const std::string& line) {
    std::string out;
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the "x", two digits and the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Puts frames and seconds on one scale, at 60 frames a second: 2.5s sorts as frame 150. It only
// decides the order; Due compares each event in its own unit.
double SortKey(const InputScript::Event& e) { return e.atTime ? e.when * 60.0 : e.when; }

}  // namespace

Result<> InputScript::Parse(const std::string& text) {
    events_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Drops the events read so far, so a script with an error replays nothing rather than its
    // first part. It holds number and line by reference and thus reports the line being read.
    auto fail = [&](const std::string& why) {
        events_.clear();
        return Failure{"input script line " + std::to_string(number) + ": " + why + ": " + Escaped(line)};
    };
    using K = Event::Kind;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // A "#" starts a comment anywhere in the line, so typed text cannot contain one.
        std::string body = line.substr(0, line.find('#'));
        std::istringstream in(body);
        std::string when, verb;
        if (!(in >> when)) continue;
        Event e{};
        if (!ParseWhen(when, e)) return fail("bad frame or time (a frame number or seconds up to a day)");
        if (!(in >> verb)) return fail("missing event");
        if (verb == "touch") {
            std::string phase;
            if (!(in >> e.finger >> e.position.x >> e.position.y >> phase))
                return fail("touch needs finger x y phase");
            if (e.finger < 0 || e.finger > kMaxFinger) return fail("finger must be 0 to 31");
            if (phase == "down" || phase == "began")
                e.kind = K::TouchDown;
            else if (phase == "move" || phase == "moved")
                e.kind = K::TouchMove;
            else if (phase == "up" || phase == "ended")
                e.kind = K::TouchUp;
            else
                return fail("unknown touch phase");
            events_.push_back(e);
        } else if (verb == "tap") {
            if (!(in >> e.position.x >> e.position.y)) return fail("tap needs x y");
            e.kind = K::TouchDown;
            events_.push_back(e);
            Event up = e;
            up.kind = K::TouchUp;
            // The release comes one frame after the press: a tap at frame 30 lifts at 31, and one
            // at 2s lifts 1/60 second later. The finger stays at its default in both events.
            up.when = e.atTime ? e.when + 1.0 / 60.0 : e.when + 1;
            events_.push_back(up);
        } else if (verb == "key") {
            std::string dir, name;
            if (!(in >> dir >> name)) return fail("key needs down|up and a name");
            e.key = Input::KeyFromName(name);
            // KeyFromName answers None for a name it does not know.
            if (e.key == KeyCode::None) return fail("unknown key");
            if (dir == "down")
                e.kind = K::KeyDown;
            else if (dir == "up")
                e.kind = K::KeyUp;
            else
                return fail("key direction must be down or up");
            events_.push_back(e);
        } else if (verb == "text") {
            // Skips the gap after the verb and takes the rest of the line, including spaces inside
            // and at the end.
            std::getline(in >> std::ws, e.text);
            if (e.text.empty()) return fail("text needs the characters to type");
            e.kind = K::Text;
            events_.push_back(e);
        } else if (verb == "pause" || verb == "resume" || verb == "quit") {
            e.kind = verb == "pause" ? K::Pause : verb == "resume" ? K::Resume : K::Quit;
            events_.push_back(e);
        } else {
            return fail("unknown event");
        }
    }
    // Due relies on this order. A stable sort keeps events of the same moment as written, so a
    // "down" and a "move" on one frame are not swapped. It also slots the release of a tap among
    // later lines.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return SortKey(a) < SortKey(b); });
    return {};
}

Result<> InputScript::Load(const std::string& path) {
    auto fail = [&](const std::string& why) { return Failure{"input script " + path + ": " + why}; };
    std::error_code ec;
    // Checked apart, because on some systems a folder opens like a file and only fails when read.
    // The error code keeps a missing path from throwing; the open below reports that.
    if (std::filesystem::is_directory(path, ec)) return fail("is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    // One byte more than allowed, so an oversized file shows itself without being read whole.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags, which is the normal case; only
    // bad() means a read error.
    if (in.bad()) return fail("cannot be read");
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) return fail("is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
    return Parse(text);
}

std::vector<InputScript::Event> InputScript::Due(unsigned long long frame, double unscaledTime) {
    std::vector<Event> out;
    while (next_ < events_.size()) {
        const Event& e = events_[next_];
        // The small margin absorbs rounding in a clock summed from frame times. Using >= means
        // that events of skipped frames are still delivered: a jump from frame 10 to 15 brings
        // those of 11 to 15 together.
        bool due = e.atTime ? unscaledTime + 1e-9 >= e.when : static_cast<double>(frame) >= e.when;
        // Stops at the first event not yet due, even if a later one is, so the sorted order holds.
        // At 30 frames a second, an event at 1s sorts as 60 and waits behind one for frame 40.
        if (!due) break;
        out.push_back(e);
        ++next_;
    }
    return out;
}

std::vector<InputScript::Event> InputScript::Apply(unsigned long long frame, double unscaledTime) {
    std::vector<Event> rest;
    using K = Event::Kind;
    for (const Event& e : Due(frame, unscaledTime)) {
        switch (e.kind) {
            case K::TouchDown: Input::TouchDown(e.finger, e.position); break;
            case K::TouchMove: Input::TouchMove(e.finger, e.position); break;
            case K::TouchUp: Input::TouchUp(e.finger, e.position); break;
            case K::KeyDown: Input::KeyDown(e.key); break;
            case K::KeyUp: Input::KeyUp(e.key); break;
            case K::Text: Input::AddText(e.text); break;
            // Pause, resume and quit are not input, so the caller has to act on them. By then the
            // other events due in this frame have already been fed.
            default: rest.push_back(e);
        }
    }
    return rest;
}

}  // namespace platform
