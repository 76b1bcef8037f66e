#include "platform/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

bool ParseWhen(const std::string& word, InputScript::Event& e) {
    try {
        size_t used = 0;
        if (!word.empty() && word.back() == 's') {
            e.atTime = true;
            e.when = std::stod(word.substr(0, word.size() - 1), &used);
            return used == word.size() - 1 && e.when >= 0;
        }
        e.when = static_cast<double>(std::stoull(word, &used));
        return used == word.size();
    } catch (...) {
        return false;
    }
}

double SortKey(const InputScript::Event& e) { return e.atTime ? e.when * 60.0 : e.when; }

}  // namespace

bool InputScript::Parse(const std::string& text, std::string* error) {
    events_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "input script line " + std::to_string(number) + ": " + why + ": " + line;
        events_.clear();
        return false;
    };
    using K = Event::Kind;
    while (std::getline(lines, line)) {
        ++number;
        std::string body = line.substr(0, line.find('#'));
        std::istringstream in(body);
        std::string when, verb;
        if (!(in >> when)) continue;
        Event e{};
        if (!ParseWhen(when, e)) return fail("bad frame or time");
        if (!(in >> verb)) return fail("missing event");
        if (verb == "touch") {
            std::string phase;
            if (!(in >> e.finger >> e.position.x >> e.position.y >> phase))
                return fail("touch needs finger x y phase");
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
            up.when = e.atTime ? e.when + 1.0 / 60.0 : e.when + 1;
            events_.push_back(up);
        } else if (verb == "key") {
            std::string dir, name;
            if (!(in >> dir >> name)) return fail("key needs down|up and a name");
            e.key = Input::KeyFromName(name);
            if (e.key == KeyCode::None) return fail("unknown key");
            if (dir == "down")
                e.kind = K::KeyDown;
            else if (dir == "up")
                e.kind = K::KeyUp;
            else
                return fail("key direction must be down or up");
            events_.push_back(e);
        } else if (verb == "pause" || verb == "resume" || verb == "quit") {
            e.kind = verb == "pause" ? K::Pause : verb == "resume" ? K::Resume : K::Quit;
            events_.push_back(e);
        } else {
            return fail("unknown event");
        }
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return SortKey(a) < SortKey(b); });
    return true;
}

bool InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read input script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

std::vector<InputScript::Event> InputScript::Due(unsigned long long frame, double unscaledTime) {
    std::vector<Event> out;
    while (next_ < events_.size()) {
        const Event& e = events_[next_];
        bool due = e.atTime ? unscaledTime + 1e-9 >= e.when : static_cast<double>(frame) >= e.when;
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
            default: rest.push_back(e);
        }
    }
    return rest;
}

}  // namespace platform
