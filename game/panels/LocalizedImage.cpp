/*
 * Picks one of two sprites by the current language when the object is enabled, then follows the
 * localization manager's change event until it is disabled.
 */
#include "game/panels/LocalizedImage.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

using Brimwell::Localization::LanguageType;
using Brimwell::Localization::LocalizationManager;

void LocalizedImage::OnEnable() {
    LocalizationManager* m = LocalizationManager::Instance();
    if (!m) return;
    Apply(m->CurrentLanguageType());
    m->OnChangeLanguageType += platform::Delegate<void(LanguageType)>::Bind(this, &LocalizedImage::Apply);
}

// Binds the same object and method as OnEnable, so the removal matches that subscription; without
// a manager there is nothing to leave.
void LocalizedImage::OnDisable() {
    if (!LocalizationManager::CheckInstance()) return;
    LocalizationManager::Instance()->OnChangeLanguageType -=
        platform::Delegate<void(LanguageType)>::Bind(this, &LocalizedImage::Apply);
}

void LocalizedImage::Apply(LanguageType language) {
    auto* image = gameObject()->GetComponent<platform::Image>();
    if (!image) return;
    // Japanese takes slot 0 and every other language falls to slot 1.
    image->sprite = sprites[language == LanguageType::jp ? 0 : 1];
    image->SetNativeSize();
}
