/*
 * Drains SDL's event queue and turns what it finds into calls on Input, Engine and Display. The
 * observer, if one is set, sees an event first and can swallow it; the rest goes through one
 * switch. On the way, positions become output pixels with a bottom-left origin and SDL key codes
 * become KeyCode values. The observer is the only state kept here, shared by the pump and its
 * setter.
 */
#include "platform/input/SdlEventPump.h"

#include <SDL2/SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

// Several SDL keys fold into one KeyCode: right Shift and Ctrl report as the left ones, and keypad
// Enter as Return. A key not listed still reaches Input, as KeyCode::None; typed characters come
// separately through SDL_TEXTINPUT.
KeyCode Translate(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::LeftControl;
        default: return KeyCode::None;
    }
}

// Window points to output pixels, origin bottom-left.
Vec2 FromWindow(int x, int y) {
    // Without a window the output size stands in for the window size, which makes both scales 1.
    int ww = 1, wh = 1;
    if (SDL_Window* w = sdl::window())
        SDL_GetWindowSize(w, &ww, &wh);
    else
        ww = Display::outputWidth(), wh = Display::outputHeight();
    // On a high-density screen the output has more pixels than the window has points. With an
    // 800x600 window and 1600x1200 output both scales are 2, so point (100, 50) becomes (200, 1200
    // - 100) = (200, 1100). A zero window size is replaced by 1 to avoid dividing by zero.
    float sx = static_cast<float>(Display::outputWidth()) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(Display::outputHeight()) / static_cast<float>(wh > 0 ? wh : 1);
    return {x * sx, Display::outputHeight() - y * sy};
}

// SDL gives finger positions as fractions of the window from its top-left corner, so no window
// size is needed, only the flip of y: 0.25 on an output 1200 high gives 0.75 * 1200 = 900.
Vec2 FromNormalized(float x, float y) {
    return {x * Display::outputWidth(), (1.f - y) * Display::outputHeight()};
}

// Touch fingers use ids from 1 up so that they never meet the mouse's finger 0.
int FingerOf(SDL_FingerID id) { return 1 + static_cast<int>(id & 0xffff); }

// A function-local static is built on first use, so the setter works even during static
// initialisation. It is returned by reference because the setter assigns through it.
std::function<bool(const void*)>& observer() {
    static std::function<bool(const void*)> o;
    return o;
}

}  // namespace

void PumpSdlEvents(Engine& engine) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The emptiness test comes first because calling an empty std::function throws. A
        // swallowed event skips the whole switch, including quit, focus and resize handling. The
        // pointer refers to the local ev, which the next poll overwrites, so an observer must copy
        // what it wants to keep.
        if (observer() && observer()(&ev)) continue;
        switch (ev.type) {
            case SDL_QUIT: engine.RequestQuit(); break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. Without
                // this test one touch would count twice: as finger 0 and as its own finger.
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    Input::TouchDown(0, FromWindow(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                // The pointer position follows every real mouse motion, with or without a button
                // held.
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    Input::MouseMove(FromWindow(ev.motion.x, ev.motion.y));
                // The motion state is a mask of held buttons; finger 0 moves only while the left
                // one is down, so hovering never looks like a drag.
                if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
                    Input::TouchMove(0, FromWindow(ev.motion.x, ev.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    Input::TouchUp(0, FromWindow(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEWHEEL:
                if (ev.wheel.which != SDL_TOUCH_MOUSEID) {
                    // A flipped wheel reports its amounts with the opposite sign, so a preciseY of
                    // 1.5 is passed on as -1.5. The precise fields keep the fractions that
                    // trackpads produce.
                    const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    Input::Scroll(FromWindow(ev.wheel.mouseX, ev.wheel.mouseY),
                                  {flip * ev.wheel.preciseX, flip * ev.wheel.preciseY});
                }
                break;
            case SDL_FINGERDOWN:
                Input::TouchDown(FingerOf(ev.tfinger.fingerId), FromNormalized(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                Input::TouchMove(FingerOf(ev.tfinger.fingerId), FromNormalized(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                Input::TouchUp(FingerOf(ev.tfinger.fingerId), FromNormalized(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so holding a key gives a single KeyDown until it is
                // released.
                if (!ev.key.repeat) Input::KeyDown(Translate(ev.key.keysym.sym));
                break;
            case SDL_KEYUP: Input::KeyUp(Translate(ev.key.keysym.sym)); break;
            case SDL_TEXTINPUT: Input::AddText(ev.text.text); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Focus is reported before pause, both on loss and on gain. Minimising can
                        // raise a focus event as well as its own, so the engine may receive the
                        // same pause value twice in a row.
                        engine.SendApplicationFocus(false);
                        engine.SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.SendApplicationFocus(true);
                        engine.SendApplicationPause(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine.SendApplicationPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine.SendApplicationPause(false); break;
                    // SDL sends this for resizes made by the program as well as by the user. The
                    // position helpers read Display's size at each event, so they depend on it
                    // being kept up to date.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: Display::RefreshOutputSize(); break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: engine.SendApplicationPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SendApplicationPause(false); break;
            default: break;
        }
    }
}

// Assigning destroys the previous function, so an observer must not replace itself while it is
// running.
void SetSdlEventObserver(std::function<bool(const void* sdlEvent)> o) { observer() = std::move(o); }

}  // namespace platform
