#pragma once

namespace HALCY::Common {
class HCUIManager;
}

// The framework's popup stack as the game sets it up: the layers "UI", "CommonPopup" and
// "System" (bottom first, over the play scene's own canvas), a UI camera that draws no world
// objects, the framework's layer and dialog templates, the game's start-up popups and the terms
// viewers. Made once: the boot scene makes it and it stays across scenes; a scene started on its
// own (tests, tools) makes it when it is not there yet.
HALCY::Common::HCUIManager* SetUpPopupStack();
