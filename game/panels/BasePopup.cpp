/*
 * Gives panels a shared closing step that deactivates the panel without destroying it.
 */
#include "game/panels/BasePopup.h"

#include "game/sound/EffectManager.h"
#include "platform/core/SceneObject.h"

void BasePopup::OnClose() {
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(EffectManager::E_SoundFX::fx_jelly_button);
    gameObject()->SetActive(false);
}
