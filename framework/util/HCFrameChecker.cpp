/*
 * Averages frame times and draws the result beside a v-sync button. Start saves the frame-rate
 * settings that ToggleVSync restores, so it must run before the first toggle. Averaging and
 * drawing happen only while the display is open.
 */
#include "framework/util/HCFrameChecker.h"

#include "framework/log/HCCommandSystem.h"
#include "platform/core/Format.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/render/FrameRate.h"

namespace HALCY::Common {

void HCFrameChecker::Start() {
    if (HCCommandSystem* commands = HCCommandSystem::Instance())
        commands->AddCommand("fpsopen", "",
                             [this](const std::vector<std::string>&) { fpsOpengui = !fpsOpengui; });
    vSyncCount = platform::FrameRate::vSyncCount();
    targetFrameRate = platform::FrameRate::targetFrameRate();
    CurTime = platform::Time::unscaledTime();
    lastInterval = CurTime;
}

void HCFrameChecker::Update() {
    const double now = platform::Time::unscaledTime();
    // Kept current while the display is closed too, so the first frame after opening does not
    // count all the closed time.
    deltaTime = now - CurTime;
    CurTime = now;
    if (!fpsOpengui) return;
    if (deltaTime > 0) {
        avgTIme += deltaTime;
        ++avgCount;
    }
    // With checkInterval 0.5, 30 frames totalling 0.5 s give a mean of 1/60 s and an FPS of 60.
    // The figure then stands until the next window fills.
    if (avgTIme >= checkInterval && avgCount > 0) {
        FPS = 1.0 / (avgTIme / avgCount);
        avgTIme = 0;
        avgCount = 0;
    }
}

void HCFrameChecker::ToggleVSync() {
    VSync = !VSync;
    if (VSync) {
        platform::FrameRate::SetVSyncCount(vSyncCount);
        platform::FrameRate::SetTargetFrameRate(targetFrameRate);
    } else {
        platform::FrameRate::SetVSyncCount(0);
        platform::FrameRate::SetTargetFrameRate(120);
    }
}

void HCFrameChecker::OnGUI() {
    if (!fpsOpengui) return;
    const platform::Color cyan{0, 1, 1, 1}, green{0, 1, 0, 1};
    platform::GuiWidgets::Label({20, 230, 800, 50}, platform::FormatOrRaw("FPS : {0}", FPS), cyan, 40);
    platform::GuiWidgets::Label({20, 290, 400, 50},
                                platform::FormatOrRaw("Rate : {0}", platform::FrameRate::targetFrameRate()),
                                cyan, 40);
    if (platform::GuiWidgets::Button({20, 340, 220, 40}, VSync ? "VSync On" : "VSync Off", green, 40))
        ToggleVSync();
}

}  // namespace HALCY::Common
