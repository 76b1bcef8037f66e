/*
 * Runs Dear ImGui over the SDL renderer as a pass of the engine's frame. Attach creates the
 * context and its backends, then registers a render pass and an end-of-frame hook that both lead
 * to RunFrame, which gathers input, lets the behaviours build their panels and optionally draws
 * them. With a window, SDL events reach ImGui through an observer; without one, RunFrame copies
 * the state of Input. A shared token ties the registered callbacks to one attachment: Detach drops
 * it, and they then do nothing.
 */
#include "platform/gui/ImmediateGui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>
#include <memory>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventPump.h"
#include "platform/render/Display.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

struct GuiState {
    bool windowed = false;
    std::shared_ptr<int> token;  // the passes of earlier attachments hold it weakly
};

GuiState& state() {
    static GuiState s;
    // Registered once, on the first call, so that the end of the engine also takes ImGui down.
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { ImmediateGui::Detach(); });
    return s;
}

// Whether ImGui keeps an SDL event from the game.
bool Observe(const void* e) {
    const auto* ev = static_cast<const SDL_Event*>(e);
    // ImGui sees the event whatever is returned below. Its capture flags are worked out in
    // NewFrame, so the answer rests on the last GUI frame.
    ImGui_ImplSDL2_ProcessEvent(ev);
    const ImGuiIO& io = ImGui::GetIO();
    switch (ev->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        // Other events, such as window changes, still go on to the game.
        default: return false;
    }
}

constexpr KeyCode kEditKeys[] = {KeyCode::Tab,     KeyCode::LeftArrow, KeyCode::RightArrow,
                                 KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::Home,
                                 KeyCode::End,     KeyCode::Delete,    KeyCode::Backspace,
                                 KeyCode::Return,  KeyCode::Escape};

// Headless: screen pixels from the bottom-left become ImGui's from the top-left.
void FeedFromInput(ImGuiIO& io) {
    // Starts from "no mouse": ImGui takes -FLT_MAX as no position, so once the finger is gone no
    // widget stays hovered.
    io.MouseDown[0] = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    for (const Touch& t : Input::touches()) {
        if (t.fingerId != 0) continue;
        // With an output height of 1334, a touch at y 1300 becomes 34.
        io.MousePos = ImVec2(t.position.x, static_cast<float>(Display::outputHeight()) - t.position.y);
        // In the frame a touch ends, its position is still given but the button is up, so ImGui
        // sees the release over the widget and counts a click. Input reports even a tap within one
        // frame as Began and then Ended, which gives ImGui both states.
        io.MouseDown[0] = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    if (!Input::textInput().empty()) io.AddInputCharactersUTF8(Input::textInput().c_str());
    io.MouseWheel = Input::mouseScrollDelta().y;
    // Indexed by KeyCode, which works because MapEditKeys told ImGui to look there. A key missing
    // from either list does not reach the fields.
    for (KeyCode k : kEditKeys) io.KeysDown[static_cast<int>(k)] = Input::GetKey(k);
}

// Headless, the keys that edit a field are Input's own codes.
void MapEditKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey, KeyCode> map[] = {{ImGuiKey_Tab, KeyCode::Tab},
                                                {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
                                                {ImGuiKey_RightArrow, KeyCode::RightArrow},
                                                {ImGuiKey_UpArrow, KeyCode::UpArrow},
                                                {ImGuiKey_DownArrow, KeyCode::DownArrow},
                                                {ImGuiKey_Home, KeyCode::Home},
                                                {ImGuiKey_End, KeyCode::End},
                                                {ImGuiKey_Delete, KeyCode::Delete},
                                                {ImGuiKey_Backspace, KeyCode::Backspace},
                                                {ImGuiKey_Enter, KeyCode::Return},
                                                {ImGuiKey_Escape, KeyCode::Escape}};
    // For example, KeyMap[ImGuiKey_Enter] becomes 3, the value of KeyCode::Return, so ImGui reads
    // Enter from KeysDown[3].
    for (auto [key, code] : map) io.KeyMap[key] = static_cast<int>(code);
}

void RunFrame(Engine& engine, bool draw) {
    ImGuiIO& io = ImGui::GetIO();
    // The backends prepare their part before ImGui::NewFrame, which takes in the display size,
    // time step and input set by then.
    ImGui_ImplSDLRenderer_NewFrame();
    if (state().windowed) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize =
            ImVec2(static_cast<float>(Display::outputWidth()), static_cast<float>(Display::outputHeight()));
        // ImGui asserts that the time step is above zero, so a frame in which no time passed
        // counts as 1/60 second.
        io.DeltaTime = engine.unscaledDeltaTime() > 0 ? engine.unscaledDeltaTime() : 1.0f / 60.0f;
        FeedFromInput(io);
    }
    ImGui::NewFrame();
    // Empties the list of buttons just before OnGUI fills it again, so it describes this pass
    // only.
    GuiWidgets::BeginFrame();
    engine.DispatchOnGUI();
    // Needed even when nothing is drawn, since it closes the frame opened by NewFrame.
    ImGui::Render();
    if (draw) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace

bool ImmediateGui::Attach(Engine& engine) {
    // Makes a second Attach start afresh. It comes before the renderer check, so a failed call
    // also ends the earlier attachment.
    Detach();
    SDL_Renderer* renderer = sdl::renderer();
    if (!renderer) {
        Debug::LogError("ImmediateGui: open the display before attaching the GUI pass");
        return false;
    }
    GuiState& s = state();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // panels do not leave files behind
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Remembered, because Detach must shut down the SDL backend only if it was started here.
    s.windowed = sdl::window() != nullptr;
    if (s.windowed)
        ImGui_ImplSDL2_InitForSDLRenderer(sdl::window());
    else
        MapEditKeys(io);
    ImGui_ImplSDLRenderer_Init(renderer);
    if (s.windowed) SetSdlEventObserver(&Observe);
    s.token = std::make_shared<int>(0);
    // The callbacks stay in the engine after Detach, so they hold the token weakly. Attaching
    // again makes a new token, and callbacks from before remain expired instead of running the
    // panels twice.
    engine.AddRenderPass(kPassOrder, [weak = std::weak_ptr<int>(s.token), e = &engine] {
        if (!weak.expired()) RunFrame(*e, true);
    });
    // A frame that is not drawn (headless, between screenshots) still runs the panels, so that
    // replayed taps and keys reach them.
    engine.AddEndOfFrameHook([weak = std::weak_ptr<int>(s.token), e = &engine] {
        // The renderEnabled() test leaves drawn frames to the pass above.
        if (!weak.expired() && !e->renderEnabled()) RunFrame(*e, false);
    });
    return true;
}

void ImmediateGui::Detach() {
    GuiState& s = state();
    // No token means nothing is attached, so repeated calls are harmless.
    if (!s.token) return;
    // The observer goes first, as it uses the context; the backends follow, because they need the
    // context to shut down.
    SetSdlEventObserver(nullptr);
    ImGui_ImplSDLRenderer_Shutdown();
    if (s.windowed) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    // Releases the only strong reference to the token, which expires both callbacks.
    s = GuiState{};
}

bool ImmediateGui::attached() { return state().token != nullptr; }

}  // namespace platform
