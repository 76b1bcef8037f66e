#pragma once

// Registers the boot scene "Splash" (the logo, then the first-start consent) with the scene
// loader. It loads "MainGame" once the player has agreed.
void RegisterBootScene();
constexpr const char* kBootSceneName = "Splash";

// Stores the answers of an adult who agreed to the terms, as the consent flow would: for tools
// that measure play and start past the first-start screens (--skip-consent).
void RecordAdultConsent();
