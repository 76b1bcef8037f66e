#pragma once
#include <string>

#include "framework/util/HCCameraResolution.h"
#include "platform/core/Debug.h"

// The game's own copies of the framework's camera and canvas fits; the camera fit logs to the
// engine's debug log.
class CameraResolution : public HALCY::Common::HCCameraResolution {
    JB_COMPONENT(CameraResolution)
protected:
    void LogLine(const std::string& line) override { platform::Debug::Log(line); }
};

class CameraResolutionBanner : public HALCY::Common::HCCameraResolutionBanner {
    JB_COMPONENT(CameraResolutionBanner)
};

class CanvasCameraResolution : public HALCY::Common::HCCanvasCameraResolution {
    JB_COMPONENT(CanvasCameraResolution)
};
