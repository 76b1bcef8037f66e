#pragma once

namespace platform {

class Engine;

// Dear ImGui for developer panels. The GUI pass (render order 900: after the world and the UI,
// before the frame is shown) opens an ImGui frame, runs every started behaviour's OnGUI, and draws
// the result with the SDL renderer; ImGui:: calls belong inside OnGUI. With a window, SDL's events
// feed it, and clicks and keys meant for its windows do not reach the game. Headless, the
// mouse is Input's finger 0 and typed text and keys are Input's, so replayed and test input
// reach it; on frames that are not drawn the panels still run, at the end of the frame.
class ImmediateGui {
public:
    static constexpr int kPassOrder = 900;

    // Sets ImGui up on the open display and adds the pass to `engine` (once per engine). False,
    // with a logged error, when no display is open.
    [[nodiscard]] static bool Attach(Engine& engine);
    // Tears ImGui down; the pass stays in its engine and does nothing.
    static void Detach();
    static bool attached();
};

}  // namespace platform
