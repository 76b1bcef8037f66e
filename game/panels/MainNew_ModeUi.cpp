/*
 * Drives one mode card through its open, locked and unlocking states. OnOpen and OnLock both go
 * through AllOff, which runs Init and hides both buttons before one is shown again. An Infinite
 * card whose first opening is not yet recorded is sent from OnOpen into UnlockFlow, which records
 * it and calls OnOpen again after a delay. mIsOn then decides whether a press starts the mode
 * through the lobby or is refused.
 */
#include "game/panels/MainNew_ModeUi.h"

#include <charconv>
#include <climits>

#include "brimwell/Localization/LocalizationTextBase.h"
#include "game/panels/GameText.h"
#include "game/panels/MainLobby.h"
#include "game/panels/ScoreText.h"
#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;
using Brimwell::Localization::LocalizationManager;
using Brimwell::Localization::LocalizationText;

namespace {

// Gives null both for a missing icon and for an icon without an Animation, so callers need a
// single test.
Animation* LockAnimation(const Ref<SceneObject>& icon) {
    return icon ? icon->GetComponent<Animation>() : nullptr;
}

// The stored Infinite total is the text of an unsigned 64-bit number; anything else shows 0.
int64_t InfiniteTotal(const std::string& text) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "12a" stops at the letter and gives 0, as does a number too
    // large for 64 bits.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
    // Values in the upper half of the unsigned range are capped, because a plain cast would turn
    // 9223372036854775808 into a negative score.
    return v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
}

// A card line: the text the card formats, in the font of the current language.
void SetLine(const Ref<LocalizationText>& line, const std::string& text) {
    LocalizationText* l = line.get();
    if (!l) return;
    l->SetText(text);
    if (auto* m = LocalizationManager::Instance()) l->SetFont(m->CurrentLanguageType());
}

}  // namespace

// Runs again on each opening or locking, so the lobby reference and the level texts are refreshed
// every time.
void MainNew_ModeUi::Init() {
    auto* ui = MainGameUIManager::Instance();
    m_ScriptMainLobby = ui ? ui->GetUI<MainLobby>(E_UI::Lobby) : nullptr;
    MainGameManager* mgm = MainGameManager::Instance();
    if (m_E_PlayMode == E_PlayMode::Infinite) {
        // The stored entrance level is the last one that is still locked, so the card shows the
        // next: 9 is displayed as 10.
        if (mgm)
            SetLine(txtInfiniteModeEntranceLevel,
                    FormatOrRaw(GameText(6), mgm->iInfiniteModeEntranceLevel + 1));
        // Keeps the icon still while the card is merely locked; UnlockFlow has to enable it again
        // after calling OnLock.
        if (Animation* a = LockAnimation(mGoLock_AniIcon)) a->SetEnabled(false);
    }
    if (m_E_PlayMode == E_PlayMode::Classic)
        if (DataManager* data = DataManager::Instance())
            SetLine(txtClassicGameLevel, FormatOrRaw(GameText(4), data->GetCurrentPlayLevel()));
    if (!mOnClickBtn) mOnClickBtn = gameObject()->GetComponent<Button>();
}

void MainNew_ModeUi::AllOff() {
    Init();
    if (mGoNormalBtn) mGoNormalBtn->SetActive(false);
    if (mGoDisableBtn) mGoDisableBtn->SetActive(false);
}

void MainNew_ModeUi::SetButtonEnabled(bool enabled) {
    if (mOnClickBtn) mOnClickBtn->interactable = enabled;
}

void MainNew_ModeUi::OnOpen() {
    DataManager* data = DataManager::Instance();
    // Leaves before anything on the card changes. Without a data manager the check is passed over
    // and the card opens directly with a score of 0.
    if (m_E_PlayMode == E_PlayMode::Infinite && data && !data->GetFirstOpen_Infinite()) {
        StartRoutine("UnlockFlow", UnlockFlow());
        return;
    }
    AllOff();
    if (mGoNormalBtn) mGoNormalBtn->SetActive(true);
    // Undoes the block that UnlockFlow puts on the button while its clip plays.
    SetButtonEnabled(true);
    mIsOn = true;
    int64_t score = 0;
    if (data) {
        switch (m_E_PlayMode) {
            case E_PlayMode::TimeAttack: score = data->GetBestScore_TimeAttack(); break;
            case E_PlayMode::Infinite: score = InfiniteTotal(data->GetTotalScore_Infinite()); break;
            case E_PlayMode::Classic: score = data->GetBestScore_Classic(); break;
        }
    }
    if (Text* t = mTxtBestScore.get()) t->SetText(ScoreText::Plain(score));
}

void MainNew_ModeUi::OnLock() {
    AllOff();
    if (!mGoLock_AniIcon) return;
    // The lock clip is selected and stopped before the disabled button is shown below, so the icon
    // is already prepared when that object becomes active.
    if (Animation* a = LockAnimation(mGoLock_AniIcon); a && a->GetClip(kLockClip)) {
        a->clip = kLockClip;
        a->Stop();
        a->playAutomatically = true;
    }
    if (mGoDisableBtn) mGoDisableBtn->SetActive(true);
    mIsOn = false;
}

Routine MainNew_ModeUi::UnlockFlow() {
    // Must come first: it resets the card to its locked look and, through Init, disables the very
    // animation that is enabled next.
    OnLock();
    if (Animation* a = LockAnimation(mGoLock_AniIcon)) {
        a->SetEnabled(true);
        DataManager* data = DataManager::Instance();
        bool taken = false;
        if (m_E_PlayMode == E_PlayMode::TimeAttack) {
            taken = true;
            if (data) data->SetFirstOpen_TimeAttack();
        } else if (m_E_PlayMode == E_PlayMode::Infinite && data && !data->GetFirstOpen_Infinite()) {
            taken = true;
            // Recorded before the delayed OnOpen, which tests this flag to choose between opening
            // the card and starting this flow.
            data->SetFirstOpen_Infinite();
        }
        if (taken) {
            a->clip = kUnlockClip;
            a->Stop();
            a->playAutomatically = true;
            a->Play();
            // Blocks presses during the clip; the delayed OnOpen allows them again.
            SetButtonEnabled(false);
        }
    }
    Invoke("OnOpen", 2.5f, [this] { OnOpen(); });
    // No work follows this wait; the co_await is what makes the function a coroutine, able to
    // return a Routine without a return statement.
    co_await NextFrame();
}

void MainNew_ModeUi::OnClick_UnlockAniTest() { StartRoutine("UnlockFlow", UnlockFlow()); }

void MainNew_ModeUi::OnClickBtn() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    // A card that is not open never starts its mode. Only Infinite explains why, naming the same
    // level plus one that the card shows.
    if (!mIsOn) {
        if (m_E_PlayMode == E_PlayMode::Infinite)
            if (auto* ui = MainGameUIManager::Instance())
                ui->ShowCommonPopupOK(FormatOrRaw(GameText(20), mgm->iInfiniteModeEntranceLevel + 1), {});
        return;
    }
    MainLobby* lobby = m_ScriptMainLobby.get();
    if (!lobby) return;
    mgm->SetMainLobbyBestScoreEffectOff();
    auto* ui = MainGameUIManager::Instance();
    // The in-game screen is optional here: without it the drop area image is left alone and the
    // mode still starts. When present, its image is set before the start call.
    InGamePopup* play = ui ? ui->GetUI<InGamePopup>(E_UI::InGame) : nullptr;
    switch (m_E_PlayMode) {
        case E_PlayMode::TimeAttack:
            if (play) play->SetImgDropArea_Normal();
            lobby->GameStart_TimeAttack();
            break;
        case E_PlayMode::Infinite:
            if (play) play->SetImgDropArea_Infinite();
            lobby->GameStart_Infinite();
            break;
        case E_PlayMode::Classic:
            if (play) play->SetImgDropArea_Normal();
            lobby->GameStart_Classic();
            break;
    }
}
