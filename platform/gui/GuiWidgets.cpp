/*
 * Draws labels, buttons and scaled panels through Dear ImGui, each call checking first that an
 * ImGui context exists. BeginPanel sets a shared scale that the panel widgets multiply their
 * design units by, and EndPanel sets it back to 0. Both kinds of button also record their caption
 * and rectangle in a shared list, which BeginFrame empties at the start of a GUI pass and
 * controls() exposes. Begin and End calls must pair up, because ImGui keeps its windows and styles
 * on stacks.
 */
#include "platform/gui/GuiWidgets.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace platform {
namespace {

ImU32 ToImGui(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

// The open panel's design unit in pixels; 0 outside a panel.
float& PanelScale() {
    static float scale = 0;
    return scale;
}

ImVec2 Scaled(Vec2 size) { return {size.x * PanelScale(), size.y * PanelScale()}; }

std::vector<GuiWidgets::Control>& Drawn() {
    static std::vector<GuiWidgets::Control> drawn;
    return drawn;
}

// Notes the button just drawn when any of it shows.
void NoteControl(const std::string& text) {
    // ImGui's item queries refer to the last widget submitted, so this must run straight after the
    // button. One scrolled out of its box or clipped away is left out.
    if (!ImGui::IsItemVisible()) return;
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const float h = ImGui::GetIO().DisplaySize.y;
    // Flips y from ImGui's top-left origin: on a 1000 pixel high display, a button from 100 to 150
    // gets y 850 and height 50.
    Drawn().push_back({text, Rect{min.x, h - max.y, max.x - min.x, max.y - min.y}});
}

}  // namespace

void GuiWidgets::Label(const Rect& rect, const std::string& text, Color color, int fontSize) {
    if (!ImGui::GetCurrentContext()) return;
    // The foreground list is drawn over ImGui's windows and belongs to none of them, so a label
    // takes no clicks. Text beyond the rectangle is cut off by the clip.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->PushClipRect({rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, true);
    list->AddText(nullptr, static_cast<float>(fontSize), {rect.x, rect.y}, ToImGui(color), text.c_str());
    list->PopClipRect();
}

bool GuiWidgets::Button(const Rect& rect, const std::string& text, Color color, int fontSize) {
    if (!ImGui::GetCurrentContext()) return false;
    ImGui::SetNextWindowPos({rect.x, rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    // Without padding the button fills its window exactly, and the window is as large as the
    // rectangle asked for.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    bool pressed = false;
    // Each button gets a window of its own. The position is part of the name, so two buttons with
    // the same caption in different places do not end up in one window.
    if (ImGui::Begin(
            ("##button:" + text + ":" + std::to_string(rect.x) + "," + std::to_string(rect.y)).c_str(),
            nullptr, flags)) {
        // ImGui takes a factor, not a size: a 26 pixel text with a 13 pixel font needs a factor of
        // 2.
        ImGui::SetWindowFontScale(static_cast<float>(fontSize) / ImGui::GetFont()->FontSize);
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
        pressed = ImGui::Button(text.c_str(), {rect.width, rect.height});
        NoteControl(text);
        ImGui::PopStyleColor();
    }
    // ImGui requires End after Begin even when Begin returned false, so it stands outside the
    // block.
    ImGui::End();
    ImGui::PopStyleVar();
    return pressed;
}

bool GuiWidgets::BeginPanel(const std::string& id, const Rect& area, float scale, float fontSize) {
    if (!ImGui::GetCurrentContext()) return false;
    // Set before the first Scaled() call below, which would otherwise give zero sizes.
    PanelScale() = scale;
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, area.height});
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse;
    // Pushed before Begin, which reads the window padding. The styles stay pushed until EndPanel,
    // so they also shape the widgets in between.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, Scaled({10, 10}));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, Scaled({10, 10}));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, Scaled({10, 8}));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 20 * scale);
    bool open = ImGui::Begin(id.c_str(), nullptr, flags);
    ImGui::SetWindowFontScale(fontSize * scale / ImGui::GetFont()->FontSize);
    return open;
}

void GuiWidgets::EndPanel() {
    if (!ImGui::GetCurrentContext()) return;
    ImGui::End();
    // Matches the four style variables pushed in BeginPanel; the two must change together.
    ImGui::PopStyleVar(4);
    PanelScale() = 0;
}

void GuiWidgets::BeginBox(const std::string& id, Vec2 size) {
    if (!ImGui::GetCurrentContext()) return;
    ImGui::BeginChild(id.c_str(), Scaled(size), true);  // text keeps the panel's scale
}

void GuiWidgets::EndBox() {
    if (ImGui::GetCurrentContext()) ImGui::EndChild();
}

void GuiWidgets::SameLine() {
    if (ImGui::GetCurrentContext()) ImGui::SameLine();
}

void GuiWidgets::Space(float units) {
    if (ImGui::GetCurrentContext()) ImGui::Dummy(Scaled({units, units}));
}

void GuiWidgets::Text(const std::string& text, Color color) {
    if (!ImGui::GetCurrentContext()) return;
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    // 0 wraps at the window's right edge; a negative value would turn wrapping off.
    ImGui::PushTextWrapPos(0);
    // Takes the text as it is, so a "%" in it is not read as a format.
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void GuiWidgets::FixedLabel(const std::string& text, float width) {
    if (!ImGui::GetCurrentContext()) return;
    // Lowers the text to the baseline of a framed field or button that follows on the same line.
    ImGui::AlignTextToFramePadding();
    ImVec2 start = ImGui::GetCursorPos();
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    if (width <= 0) return;
    // The offset counts from the window's left edge, hence start.x: from 20, a width of 100 at
    // scale 2 puts the next widget at 220, however long the text is.
    ImGui::SameLine(start.x + width * PanelScale());
}

void GuiWidgets::TextField(const std::string& id, std::string& text, float width, float reserve) {
    if (!ImGui::GetCurrentContext()) return;
    // A negative width leaves that many pixels free on the right: a reserve of 50 at scale 2
    // passes -100.
    ImGui::SetNextItemWidth(width > 0 ? width * PanelScale() : -reserve * PanelScale());
    // ImGui hides what follows "##" but still uses it as the identifier, so fields in one window
    // need different ids.
    ImGui::InputText(("##" + id).c_str(), &text);
}

bool GuiWidgets::PanelButton(const std::string& text, Vec2 size, Color color) {
    if (!ImGui::GetCurrentContext()) return false;
    ImVec2 pixels = Scaled(size);
    // ImGui would read a width of 0 as "fit the caption".
    if (size.x <= 0) pixels.x = -1;  // the whole line
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    bool pressed = ImGui::Button(text.c_str(), pixels);
    NoteControl(text);
    ImGui::PopStyleColor();
    return pressed;
}

const std::vector<GuiWidgets::Control>& GuiWidgets::controls() { return Drawn(); }

void GuiWidgets::BeginFrame() { Drawn().clear(); }

}  // namespace platform
