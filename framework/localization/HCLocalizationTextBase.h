#pragma once
#include "framework/localization/HCLocalizationManager.h"
#include "platform/ui/LocalizedTextBase.h"

namespace HALCY::Common {

// A text component of the framework's string tables: one font slot per language (Korean,
// Japanese, English).
using HCLocalizationTextBase = platform::LocalizedTextBase<HCLocalizationManager, LanguageType, 3>;

// On a plain text element.
class HCLocalizationText : public HCLocalizationTextBase {
    JB_COMPONENT(HCLocalizationText)
};

// On a text element that shows markup (<b>, <color>, <size>).
class HCRichLocalizationText : public HCLocalizationTextBase {
    JB_COMPONENT(HCRichLocalizationText)
protected:
    void Init() override {
        HCLocalizationTextBase::Init();
        if (platform::Text* t = _text.get()) t->supportRichText = true;
    }
};

}  // namespace HALCY::Common
