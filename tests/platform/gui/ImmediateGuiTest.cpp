/*
 * Checks that a behaviour's OnGUI is drawn and receives touches once the GUI is attached to an
 * engine, and that attaching fails without a display. The display must be open before Attach. The
 * panel records where its button landed, and the test turns that into a tap and a pixel to read,
 * flipping y between the bottom-left origin of screen points and ImGui's top-left one.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/render/Display.h"
#include "platform/window/SdlContext.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

class DevPanel : public Behaviour {
    JB_COMPONENT(DevPanel)
public:
    int frames = 0, clicks = 0;
    ImVec2 buttonMin, buttonMax;
    std::string typed;

    void OnGUI() override {
        ++frames;
        // A fixed place and size keep the panel within x 20 to 280 and y 20 to 160 from the top,
        // so the test knows which points lie outside it.
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::SetNextWindowSize(ImVec2(260, 140));
        ImGui::Begin("Developer");
        if (ImGui::Button("Level up", ImVec2(200, 50))) ++clicks;
        // ImGui reports the rectangle of the last item, so this must come straight after the
        // button.
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        ImGui::End();
    }
};

// Takes y from the top, as SDL does. The mask drops alpha, so white compares as 0xFFFFFF.
Uint32 PixelAt(int x, int y) {
    Uint32 pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(sdl::renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel & 0xFFFFFF;
}

TEST(ImmediateGuiTest, NeedsADisplay) {
    // The display belongs to the process, so one left open by an earlier test would let Attach
    // succeed.
    Display::Close();
    testing_support::Harness h;
    int errors = 0;
    int id = Debug::AddMessageListener(
        [&](const std::string&, const std::string&, LogType t) { errors += t == LogType::Error; });
    EXPECT_FALSE(ImmediateGui::Attach(h.engine()));
    Debug::RemoveMessageListener(id);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(ImmediateGui::attached());
}

TEST(ImmediateGuiTest, PanelsDrawInTheGuiPassAndTouchesPressTheirButtons) {
    DisplayOptions options;
    options.headless = true;
    options.width = 400;
    options.height = 300;
    Result<> opened = Display::Open(options);
    ASSERT_TRUE(opened) << opened.error();
    {
        testing_support::Harness h(400, 300);
        // A white background makes a pixel of another colour proof that the panel was drawn there.
        h.engine().AddRenderPass(-1000, [] { Display::Clear(1, 1, 1); });
        ASSERT_TRUE(ImmediateGui::Attach(h.engine()));
        DevPanel* panel = h.scene().CreateObject("dev")->AddComponent<DevPanel>();
        h.Step(2);
        EXPECT_EQ(panel->frames, 2);

        // Screen points count from the bottom-left, ImGui's from the top-left.
        Vec2 button{(panel->buttonMin.x + panel->buttonMax.x) / 2,
                    300 - (panel->buttonMin.y + panel->buttonMax.y) / 2};
        h.Tap(button);
        EXPECT_EQ(panel->clicks, 1);
        h.Tap({380, 20});  // outside the panel
        EXPECT_EQ(panel->clicks, 1);

        h.Step();
        EXPECT_NE(PixelAt(static_cast<int>(button.x), static_cast<int>(300 - button.y)), 0xFFFFFFu);
        // The same spot as the tap at {380, 20}: 300 - 20 = 280 from the top.
        EXPECT_EQ(PixelAt(380, 280), 0xFFFFFFu);

        ImmediateGui::Detach();
        EXPECT_FALSE(ImmediateGui::attached());
        int before = panel->frames;
        h.Step();
        EXPECT_EQ(panel->frames, before);  // the pass is inert once detached
    }
}

}  // namespace
