#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// The combo announcement: a picture and a voice by chain level, in the player's language.
class ComboEffect : public platform::Behaviour {
    JB_COMPONENT(ComboEffect)
public:
    std::vector<platform::Ref<platform::SceneObject>> m_listEffectEn;  // from chain level 3 up
    std::vector<platform::Ref<platform::SceneObject>> m_listEffectJp;
    platform::Ref<platform::SceneObject> m_ComboEffectC;
    bool curListIsJp = false;  // which list was chosen last

    void Awake() override;
    void AllHide();
    void ShowComboEffect(int chainLength, int chainLevel);

private:
    platform::Routine CoroutineEffectOff();
};
