/*
 * Shows one picture and plays one voice for a merge chain, then hides the picture after two
 * seconds. ShowComboEffect picks the list by language and clears the last picture before it shows
 * the next.
 */
#include "game/play/ComboEffect.h"

#include "brimwell/Localization/LocalizationManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

using namespace platform;

void ComboEffect::Awake() { AllHide(); }

void ComboEffect::AllHide() {
    for (auto* list : {&m_listEffectEn, &m_listEffectJp})
        for (auto& o : *list)
            if (o) o->SetActive(false);
    StopAllRoutines();
}

void ComboEffect::ShowComboEffect(int n, int level) {
    // Both numbers must reach 3: a chain of 5 at level 2 shows nothing.
    if (n < 3 || level < 3) return;
    auto* loc = Brimwell::Localization::LocalizationManager::Instance();
    bool jp = loc && loc->CurrentLanguageType() == Brimwell::Localization::LanguageType::jp;
    curListIsJp = jp;
    const auto& list = jp ? m_listEffectJp : m_listEffectEn;
    StopRoutine("CoroutineEffectOff");
    AllHide();
    if (m_ComboEffectC) m_ComboEffectC->SetActive(false);
    if (list.empty()) return;
    // Level 3 is entry 0. With six entries, level 11 gives 8 and is held at 5, the last one.
    int i = level - 3;
    if (i >= static_cast<int>(list.size())) i = static_cast<int>(list.size()) - 1;
    if (i > 5 && m_ComboEffectC) m_ComboEffectC->SetActive(true);
    if (list[i]) list[i]->SetActive(true);
    Debug::Log(FormatOrRaw("ComoboEffect: index:{0} / combo:{1}", i, n));
    std::string sound = EffectManager::ComboSoundName(i + EffectManager::kFirstComboLevel, jp);
    Debug::Log("ComboSound : " + sound);
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(sound);
    StartRoutine("CoroutineEffectOff", CoroutineEffectOff());
}

Routine ComboEffect::CoroutineEffectOff() {
    co_await WaitSeconds(2.0);
    AllHide();
}
