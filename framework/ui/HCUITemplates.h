#pragma once

namespace HALCY::Common {

// The framework's own templates, registered with the resource registry by the scene set-up that
// brings the popup stack up: the layer "UIManagerCanvas" (a screen-space layer scaled to the
// 750 x 1624 design).
class HCUITemplates {
public:
    static void RegisterLayerTemplate();
};

}  // namespace HALCY::Common
