#pragma once
#include "game/sound/EffectManager.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Small steps the play scene's controllers share; each does nothing when its target is gone.
namespace SceneActions {

inline void Play(EffectManager::E_SoundFX cue) {
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(cue);
}

inline void Show(const platform::Ref<platform::SceneObject>& o, bool visible) {
    if (platform::SceneObject* raw = o.get()) raw->SetActive(visible);
}

}  // namespace SceneActions
