/*
 * Runs the timed events of a game in play: barrel placement, the Time Attack countdown, the hammer
 * and the merge combo. The countdown ticks itself down and hands over to the game manager at zero.
 * The hammer passes through DropPoke, ReleasePoke and SetJellyDropActive, which must run in that
 * order, since the flags they share lock out a second hammer until the last has run. A combo is
 * counted merge by merge and shown once the merges pause. Timers and routines go by name, so the
 * names at start and stop must match.
 */
#include "game/play/InGamePopup.h"

#include <algorithm>

#include "game/play/ComboEffect.h"
#include "game/play/InGameSettingManager.h"
#include "game/play/JellyBody.h"
#include "game/play/MainGameManager.h"
#include "game/play/Obstacle.h"
#include "game/play/internal/InGamePopupSteps.h"
#include "game/play/internal/SceneActions.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"

using namespace platform;
using FX = EffectManager::E_SoundFX;

namespace {

using InGamePopupSteps::SetText;
using SceneActions::Play;
using SceneActions::Show;

}  // namespace

// Barrels --------------------------------------------------------------------------------------

void InGamePopup::PlaceBarrels(int count) {
    auto* settings = InGameSettingManager::Instance();
    SceneObject* proto = settings ? settings->goBarrel.get() : nullptr;
    if (!proto || !m_tmDropsClones) return;
    for (int i = 0; i < count; ++i) {
        SceneObject* barrel = Instantiate(*proto, m_tmDropsClones.get());
        barrel->SetActive(true);
        mListGoBarrel.emplace_back(barrel);
        float x = Random::Range(-4.5f, 4.5f);
        // The depth is a whole number and is negated below, so barrels start in rows under the
        // parent's origin, while x varies freely.
        int k = Random::Range(5, 8);
        barrel->localPosition = {x, static_cast<float>(-k), 0};
    }
}

// Time Attack countdown ------------------------------------------------------------------------

void InGamePopup::SetTimesUpText(int seconds) {
    Text* t = mTxtTimesUpText.get();
    if (!t) return;
    // 125 seconds reads 2:05: 125 / 60 is 2, and the remainder 5 is padded to two digits.
    t->SetText(FormatOrRaw("{0}:{1:00}", seconds / 60, seconds % 60));
    t->color = seconds <= 10 ? Color{1, 0, 0, 1} : Color{0, 91 / 255.f, 219 / 255.f, 1};
}

// Cancels an earlier repeat first, or two timers would count at double speed. The first tick runs
// at once: a 90 second game shows 1:30 immediately, and the tick that ends it comes 90 seconds
// later.
void InGamePopup::SetTimeAttackUpdateStart() {
    CancelInvoke("UpdateTimesUpTick");
    UpdateTimesUpTick();
    InvokeRepeating("UpdateTimesUpTick", 1.0f, 1.0f, [this] { UpdateTimesUpTick(); });
}

void InGamePopup::SetStopTimesUpUpdate() { CancelInvoke("UpdateTimesUpTick"); }

void InGamePopup::UpdateTimesUpTick() {
    if (m_iTimesUpTime <= 0) {
        SetText(mTxtTimesUpText, "0:00");
        // The forced check ends the game even when the board itself is not lost.
        if (auto* mgm = MainGameManager::Instance()) mgm->StartGameOverCheck(true);
        Show(mGoTimesUpWarning, false);
        SetStopTimesUpUpdate();
        return;
    }
    SetTimesUpText(m_iTimesUpTime);
    // At 60 and 30 the warning shows for one second; from 10 down it stays on until the zero tick
    // hides it.
    if (m_iTimesUpTime == 30 || m_iTimesUpTime == 60) {
        Show(mGoTimesUpWarning, true);
        Play(FX::fx_timealert);
        Invoke("SetOffEffectWarning", 1.0f, [this] { SetOffEffectWarning(); });
    } else if (m_iTimesUpTime <= 10) {
        Show(mGoTimesUpWarning, true);
        Play(FX::fx_timealert);
    }
    // Taken off after the display, so the tick that shows 0:01 leaves 0 for the next one to act
    // on.
    m_iTimesUpTime -= 1;
}

void InGamePopup::SetOffEffectWarning() { Show(mGoTimesUpWarning, false); }

// Hammer ---------------------------------------------------------------------------------------

void InGamePopup::DropPoke() {
    if (m_i_pokeCount < 1 || isDropPokeDontTouch || !m_goDropTargetJelly) return;
    auto* settings = InGameSettingManager::Instance();
    SceneObject* proto = settings ? settings->goPoke.get() : nullptr;
    if (!proto) return;
    isDropPokeDontTouch = true;
    // A wait left from an earlier hammer would lift the new hammer's release lock too soon.
    StopRoutine("WaitPokeDropModeOn");
    SceneObject* held = m_goDropTargetJelly.get();
    // The held jelly is only hidden while the hammer takes its parent and position;
    // SetJellyDropActive shows it again.
    held->SetActive(false);
    SceneObject* poke = Instantiate(*proto, held->parent());
    poke->SetActive(true);
    poke->SetPosition(held->position());
    JellyBody::SetBodyType(*poke, BodyType::Static);
    mGoDropPoke = poke;
    m_isPokeDropMode = true;
    m_isPokeDropModeDontTouchState = true;
    StartRoutine("WaitPokeDropModeOn", WaitPokeDropModeOn());
}

// Until this half second is over, ReleasePoke ignores the request and the hammer stays where it
// is.
Routine InGamePopup::WaitPokeDropModeOn() {
    co_await WaitSeconds(0.5);
    m_isPokeDropModeDontTouchState = false;
}

void InGamePopup::ReleasePoke() {
    SceneObject* poke = mGoDropPoke.get();
    if (!poke || m_isPokeDropModeDontTouchState) return;
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(FX::fx_hammer, 0.4f);
    JellyBody::SetBodyType(*poke, BodyType::Dynamic);
    if (auto* obstacle = poke->GetComponent<Obstacle>()) obstacle->DropObstacle();
    // With the reference gone a second call returns early, so one hammer is charged once, at its
    // release.
    mGoDropPoke.reset();
    Invoke("SetJellyDropActive", 1.5f, [this] { SetJellyDropActive(); });
    m_i_pokeCount = std::max(0, m_i_pokeCount - 1);
    SetPokeCountTxt();
    SavePokeCount();
}

void InGamePopup::SetJellyDropActive() {
    m_isPokeDropMode = false;
    Show(m_goDropTargetJelly, true);
    isDropPokeDontTouch = false;
}

void InGamePopup::SetPokeCountTxt() { SetText(mTxtPokeCount, std::to_string(m_i_pokeCount)); }

// Infinite and Classic each store their own count; in Time Attack nothing is written.
void InGamePopup::SavePokeCount() {
    MainGameManager* mgm = MainGameManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!mgm || !data) return;
    if (mgm->m_eGameType == E_GameType::E_INTINITE) data->SetInfinitePokeCount(m_i_pokeCount);
    if (mgm->m_eGameType == E_GameType::E_CLASSIC) data->SetClassicPokeCount(m_i_pokeCount);
}

// Does not look at the mode, so a call from another mode would overwrite the Classic count.
void InGamePopup::IngameClassicModePokeCountSave() {
    if (auto* data = DataManager::Instance()) data->SetClassicPokeCount(m_i_pokeCount);
}

// Combos ---------------------------------------------------------------------------------------

void InGamePopup::AddCombo() {
    ++m_iGameMergeComboCount;
    StopRoutine("waitComboEffect");
    StartRoutine("waitComboEffect", waitComboEffect());
}

// AddCombo restarts this wait, so merges at 0, 1 and 2 seconds give one effect at 3.5 seconds with
// a count of 3.
Routine InGamePopup::waitComboEffect() {
    co_await WaitSeconds(1.5);
    ComboEffect* combo = comboEffect.get();
    SceneObject* parent = combo ? combo->gameObject()->parent() : nullptr;
    if (combo && combo->gameObject()->activeInHierarchy() && parent && parent->activeInHierarchy())
        combo->ShowComboEffect(m_iGameMergeComboCount, m_iGameMergeComboJellyLevel);
    // Reset even when the effect could not be shown, so a hidden combo does not add to the next.
    m_iGameMergeComboCount = 0;
    m_iGameMergeComboJellyLevel = 0;
}

void InGamePopup::AllHideComboEffect() {
    if (ComboEffect* combo = comboEffect.get()) combo->AllHide();
}
