#pragma once
#include <array>

#include "brimwell/Localization/LocalizationManager.h"
#include "game/play/ObjectType.h"
#include "platform/core/Behaviour.h"

// Shows the sprite of the game's current language on the image of its object (lettered titles
// and logos), at the sprite's own size; follows language changes while enabled.
class LocalizedImage : public platform::Behaviour {
    JB_COMPONENT(LocalizedImage)
public:
    std::array<SpriteRef, 2> sprites;  // by Brimwell::Localization::LanguageType: jp, en

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(Brimwell::Localization::LanguageType language);
};
