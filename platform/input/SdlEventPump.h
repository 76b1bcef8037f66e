#pragma once
#include <functional>

namespace platform {

class Engine;

// Turns SDL's pending events into input state and application notifications: mouse as finger
// 0, touches by finger, Escape and the Android back key as the back key, focus loss and minimise
// as pause, a quit request as quit. Call from the frame's event phase, after Input::BeginFrame.
void PumpSdlEvents(Engine& engine);

// Sees every SDL event (a const SDL_Event*) before it is translated; returning true keeps it from
// the game's input (the immediate-mode GUI takes clicks and keys meant for its windows). One
// observer at a time; null removes it.
void SetSdlEventObserver(std::function<bool(const void* sdlEvent)> observer);

}  // namespace platform
