#pragma once
#include "platform/core/Behaviour.h"

namespace HALCY::Common {

// An on-screen frame-rate display with a v-sync switch, off until the console command "fpsopen"
// toggles it. The rate is the mean over each half second of real time.
class HCFrameChecker : public platform::Behaviour {
    JB_COMPONENT(HCFrameChecker)
public:
    double checkInterval = 0.5;
    double CurTime = 0;
    double deltaTime = 0;
    double avgTIme = 0;
    int avgCount = 0;
    double FPS = 0;
    int vSyncCount = 0;
    int targetFrameRate = 0;
    bool VSync = true;
    float updateInterval = 0.1f;
    double lastInterval = 0;
    int frames = 0;
    double fps = 0;
    bool fpsOpengui = false;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Flips v-sync: off runs at 120 frames a second, on restores the settings saved at start.
    void ToggleVSync();
};

}  // namespace HALCY::Common
