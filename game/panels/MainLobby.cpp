/*
 * Runs the lobby screen: InitUI sets the logo, opens or locks the mode cards and starts the timer
 * that removes the tip, while OnHide clears the jelly objects. The GameStart methods share one
 * helper that hands the chosen mode to the game manager. Managers and scene references are tested
 * before use, so a missing one skips its own step only.
 */
#include "game/panels/MainLobby.h"

#include "brimwell/Localization/LocalizationManager.h"
#include "game/panels/MainNew_ModeUi.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Debug.h"
#include "platform/render/FrameRate.h"
#include "platform/ui/Image.h"

using namespace platform;

void MainLobby::InitUI() {
    UpdateLocalization();
    if (mModeUi_Classic) mModeUi_Classic->OnOpen();
    if (mModeUi_TimeAttack) mModeUi_TimeAttack->OnOpen();
    if (MainNew_ModeUi* infinite = mModeUi_Infinite.get()) {
        MainGameManager* mgm = MainGameManager::Instance();
        DataManager* data = DataManager::Instance();
        // The comparison is strict: with an entrance level of 9, a highest level of 9 keeps the
        // card locked and 10 opens it. The force flag opens it even without stored data.
        bool open = mgm && (mgm->bForceAllMode ||
                            (data && data->GetHigestPlayLevel() > mgm->iInfiniteModeEntranceLevel));
        if (open)
            infinite->OnOpen();
        else
            infinite->OnLock();
    }
    lobbyjellyObjectClone.reset();
    FrameRate::SetTargetFrameRate(60);
    if (SceneObject* tip = Tip.get()) {
        // The delayed call holds its own reference and tests it again, since the tip may have been
        // destroyed during the ten seconds.
        Ref<SceneObject> target = tip;
        Invoke("DestroyTip", 10.0f, [target] {
            if (target) Destroy(target.get());
        });
    }
}

void MainLobby::OnHide() {
    if (lobbyJellyGroup) lobbyJellyGroup->SetActive(false);
    if (SceneObject* clone = lobbyjellyObjectClone.get()) {
        Destroy(clone);
        lobbyjellyObjectClone.reset();
    }
}

void MainLobby::UpdateLocalization() {
    Image* logo = imgBi.get();
    if (!logo) return;
    auto* game = Brimwell::Localization::LocalizationManager::Instance();
    bool japanese = game && game->CurrentLanguageType() == Brimwell::Localization::LanguageType::jp;
    logo->sprite = japanese ? spriteBiJp : spriteBiEn;
    logo->SetNativeSize();
}

void MainLobby::SetBestScoreEffect(bool isActive) {
    SceneObject* effect = m_goBestScoreEffect.get();
    if (!effect) return;
    // Switching off first makes an effect that is already showing go through a fresh activation,
    // so it starts over instead of just staying on.
    effect->SetActive(false);
    if (isActive) effect->SetActive(true);
}

namespace {
// Takes a pointer to the manager method that starts the mode, so the log line and button sound are
// the same for each of them.
template <class F>
void StartMode(F start) {
    Debug::Log("GameStart");
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(EffectManager::E_SoundFX::fx_jelly_button);
    if (MainGameManager* mgm = MainGameManager::Instance()) (mgm->*start)();
}
}  // namespace

void MainLobby::GameStart_Classic() { StartMode(&MainGameManager::GameStart); }
void MainLobby::GameStart_TimeAttack() { StartMode(&MainGameManager::GameStart_TimeAttack); }
void MainLobby::GameStart_Infinite() { StartMode(&MainGameManager::GameStart_Infinite); }

void MainLobby::OnClickOption() {
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowOptionPopup();
}

void MainLobby::OnClickBtnRanking() {
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowRanking_Lobby();
}
