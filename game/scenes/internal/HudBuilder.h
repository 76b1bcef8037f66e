#pragma once

namespace platform {
class SceneObject;
}
class InGamePopup;

// The play screen's panel: the heads-up display over the box, wired to its InGamePopup.
struct HudPanel {
    platform::SceneObject* panel = nullptr;
    InGamePopup* popup = nullptr;
    platform::SceneObject* fade = nullptr;         // full-screen dimming layer, above the panel
    platform::SceneObject* effectGroup = nullptr;  // the combo announcements
};
HudPanel BuildHudPanel(platform::SceneObject& canvas, platform::SceneObject* playField);
