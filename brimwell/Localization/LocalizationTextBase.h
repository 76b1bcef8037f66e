#pragma once
#include "brimwell/Localization/LocalizationManager.h"
#include "platform/ui/LocalizedTextBase.h"

namespace Brimwell::Localization {

// A text component of the game's string tables: one font slot per language (Japanese, English).
using LocalizationTextBase = platform::LocalizedTextBase<LocalizationManager, LanguageType, 2>;

// On a plain text element.
class LocalizationText : public LocalizationTextBase {
    JB_COMPONENT(LocalizationText)
};

// On a text element that shows markup (<b>, <color>, <size>).
class RichLocalizationText : public LocalizationTextBase {
    JB_COMPONENT(RichLocalizationText)
protected:
    void Init() override {
        LocalizationTextBase::Init();
        if (platform::Text* t = _text.get()) t->supportRichText = true;
    }
};

}  // namespace Brimwell::Localization
