#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    BackQuote,
    Return,
    Tab,
    Backspace,
    Delete,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Home,
    End,
    LeftShift,
    LeftControl,
};

// Input state of the current frame. The event phase of the frame loop feeds it (the SDL pump,
// a replayed script or the test harness); everything else reads it. The mouse acts as finger 0.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);  // pressed this frame
    static bool GetKeyUp(KeyCode k);    // released this frame
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
    static const std::string& textInput();  // text typed this frame (UTF-8)
    // The mouse: where it points (screen pixels, origin bottom-left; pressed or not) and the
    // wheel's turn this frame in notches (y > 0: turned away from the player, up).
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();

    // Feeding, from the event phase. BeginFrame ages last frame's phases first.
    static void BeginFrame();
    static void TouchDown(int finger, Vec2 position);
    static void TouchMove(int finger, Vec2 position);
    static void TouchUp(int finger, Vec2 position);
    static void KeyDown(KeyCode k);
    static void KeyUp(KeyCode k);
    static void AddText(const std::string& utf8);
    static void MouseMove(Vec2 position);
    static void Scroll(Vec2 at, Vec2 notches);
    static void Reset();

    static KeyCode KeyFromName(const std::string& name);  // "escape", "return", "`" ...
};

}  // namespace platform
