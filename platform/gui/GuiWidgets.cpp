#include "platform/gui/GuiWidgets.h"

#include <imgui.h>

namespace platform {
namespace {

ImU32 ToImGui(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

}  // namespace

void GuiWidgets::Label(const Rect& rect, const std::string& text, Color color, int fontSize) {
    if (!ImGui::GetCurrentContext()) return;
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
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    bool pressed = false;
    if (ImGui::Begin(
            ("##button:" + text + ":" + std::to_string(rect.x) + "," + std::to_string(rect.y)).c_str(),
            nullptr, flags)) {
        ImGui::SetWindowFontScale(static_cast<float>(fontSize) / ImGui::GetFont()->FontSize);
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
        pressed = ImGui::Button(text.c_str(), {rect.width, rect.height});
        ImGui::PopStyleColor();
    }
    ImGui::End();
    ImGui::PopStyleVar();
    return pressed;
}

}  // namespace platform
