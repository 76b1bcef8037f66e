#pragma once

namespace platform {

class Engine;

// Turns SDL's pending events into input state and application notifications: mouse as finger
// 0, touches by finger, Escape and the Android back key as the back key, focus loss and minimise
// as pause, a quit request as quit. Call from the frame's event phase, after Input::BeginFrame.
void PumpSdlEvents(Engine& engine);

}  // namespace platform
