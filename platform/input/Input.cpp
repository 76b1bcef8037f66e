/*
 * Keeps the touches, keys, typed text and mouse of the current frame in one state object.
 * BeginFrame must come before the frame's events: it ages the touches and clears what lasts a
 * single frame, and the feeding calls then add the new events. Touches live in slots with some
 * extra bookkeeping, and Rebuild copies them to the plain list that readers get. The end of the
 * engine resets it all.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/RunState.h"

namespace platform {
namespace {

struct TouchSlot {
    Touch touch;
    // Where the touch was when the frame began; the base for deltaPosition.
    Vec2 lastPosition;
    bool endPending = false;  // lifted in the frame it went down: reported as ended next frame
};

struct InputState {
    std::vector<TouchSlot> slots;
    std::vector<Touch> view;
    // held lasts until the key is released; down and up last until the next BeginFrame.
    std::set<KeyCode> held, down, up;
    std::string text;
    Vec2 mouse, scroll;
};

InputState& state() {
    static InputState s;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { state() = InputState{}; });
    return s;
}

// Must follow each change to the slots, or readers keep seeing the old touches. It also
// invalidates references into the list from before.
void Rebuild() {
    auto& s = state();
    s.view.clear();
    for (auto& slot : s.slots) s.view.push_back(slot.touch);
}

TouchSlot* Find(int finger) {
    for (auto& slot : state().slots)
        if (slot.touch.fingerId == finger) return &slot;
    return nullptr;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(state().view.size()); }
// at() throws std::out_of_range for an index outside 0..touchCount() - 1.
Touch Input::GetTouch(int index) { return state().view.at(index); }
const std::vector<Touch>& Input::touches() { return state().view; }
bool Input::GetKey(KeyCode k) { return state().held.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return state().down.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return state().up.count(k) > 0; }
const std::string& Input::textInput() { return state().text; }
Vec2 Input::mousePosition() { return state().mouse; }
Vec2 Input::mouseScrollDelta() { return state().scroll; }
void Input::MouseMove(Vec2 position) { state().mouse = position; }
void Input::Scroll(Vec2 at, Vec2 notches) {
    auto& s = state();
    s.mouse = at;
    // Several wheel events in one frame add up: two of one notch read as 2.
    s.scroll = s.scroll + notches;
}

void Input::BeginFrame() {
    auto& s = state();
    // Ended touches have been readable for a frame and go now, before the loop below could turn
    // them into Stationary ones.
    std::erase_if(s.slots, [](TouchSlot& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& slot : s.slots) {
        slot.touch.deltaPosition = {};
        slot.lastPosition = slot.touch.position;
        // The second half of a tap within one frame: it was reported as Began last frame, is Ended
        // in this one, and is removed by the next BeginFrame.
        if (slot.endPending) {
            slot.touch.phase = TouchPhase::Ended;
            slot.endPending = false;
        } else {
            slot.touch.phase = TouchPhase::Stationary;
        }
    }
    s.down.clear();
    s.up.clear();
    s.text.clear();
    s.scroll = {};
    Rebuild();
}

void Input::TouchDown(int finger, Vec2 position) {
    auto& s = state();
    // A finger that comes down again while its slot still exists reuses it, so an id never has two
    // slots. A pending end is dropped, since the finger is down again.
    if (TouchSlot* t = Find(finger)) {
        t->touch.position = position;
        t->touch.phase = TouchPhase::Began;
        t->endPending = false;
    } else {
        s.slots.push_back({Touch{finger, position, {}, TouchPhase::Began}, position, false});
    }
    Rebuild();
}

void Input::TouchMove(int finger, Vec2 position) {
    TouchSlot* t = Find(finger);
    if (!t || t->touch.phase == TouchPhase::Ended) return;
    t->touch.position = position;
    // Measured from the start of the frame, not from the last event: from x 10, moves to 14 and
    // then 20 give a delta of 10.
    t->touch.deltaPosition = position - t->lastPosition;
    // A touch that began this frame stays Began, or readers would miss its start.
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
    Rebuild();
}

void Input::TouchUp(int finger, Vec2 position) {
    TouchSlot* t = Find(finger);
    if (!t) return;
    t->touch.deltaPosition = position - t->lastPosition;
    t->touch.position = position;
    // Setting Ended at once would hide the press from code that looks once per frame, so the end
    // waits for the next BeginFrame.
    if (t->touch.phase == TouchPhase::Began)
        t->endPending = true;
    else
        t->touch.phase = TouchPhase::Ended;
    Rebuild();
}

void Input::KeyDown(KeyCode k) {
    auto& s = state();
    // Checked before the key joins held, so the repeats of a key kept down do not count as new
    // presses.
    if (!s.held.count(k)) s.down.insert(k);
    s.held.insert(k);
}

void Input::KeyUp(KeyCode k) {
    auto& s = state();
    // A release without a known press is ignored. A key pressed and released in one frame shows in
    // both down and up, but not in held.
    if (s.held.erase(k)) s.up.insert(k);
}

void Input::AddText(const std::string& utf8) { state().text += utf8; }

void Input::Reset() { state() = InputState{}; }

KeyCode Input::KeyFromName(const std::string& name) {
    // Names must match exactly, in lower case; "Escape" gives None. Some keys have two names.
    static const std::map<std::string, KeyCode> names = {
        {"escape", KeyCode::Escape},   {"back", KeyCode::Escape},
        {"`", KeyCode::BackQuote},     {"backquote", KeyCode::BackQuote},
        {"return", KeyCode::Return},   {"enter", KeyCode::Return},
        {"tab", KeyCode::Tab},         {"backspace", KeyCode::Backspace},
        {"delete", KeyCode::Delete},   {"space", KeyCode::Space},
        {"up", KeyCode::UpArrow},      {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},  {"right", KeyCode::RightArrow},
        {"home", KeyCode::Home},       {"end", KeyCode::End},
        {"shift", KeyCode::LeftShift}, {"ctrl", KeyCode::LeftControl},
    };
    auto it = names.find(name);
    return it == names.end() ? KeyCode::None : it->second;
}

}  // namespace platform
