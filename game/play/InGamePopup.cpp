/*
 * Starts, displays and clears a game on the play screen. The three SetGameStart methods set the
 * mode, call SetInitGame to empty the field and start the opening sequence, then fill the queue
 * and call NextJelly for the first held jelly. The opening sequence holds touch input through
 * isMessageFuncStop and shows the buttons that belong to the mode. The display methods read the
 * stage's goal row and the current board, so they must run after the mode and the jelly templates
 * are set.
 */
#include "game/play/InGamePopup.h"

#include "game/panels/GameText.h"
#include "game/panels/ScoreText.h"
#include "game/play/InGameSettingManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "game/play/internal/InGamePopupSteps.h"
#include "game/play/internal/SceneActions.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Format.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;
using FX = EffectManager::E_SoundFX;

namespace {

using InGamePopupSteps::JellyOf;
using InGamePopupSteps::SetText;
using SceneActions::Play;
using SceneActions::Show;

}  // namespace

// The empty static list lets this return a reference that stays valid when there is no settings
// object.
const std::vector<Ref<SceneObject>>& InGamePopup::StandardList() const {
    static const std::vector<Ref<SceneObject>> none;
    auto* settings = InGameSettingManager::Instance();
    return settings ? settings->listDropJellyOrigin : none;
}

// Classic reads its own list, which holds either the normal or the pastel templates. The other two
// modes share the standard list.
const std::vector<Ref<SceneObject>>& InGamePopup::CurrentList() const {
    auto* mgm = MainGameManager::Instance();
    if (mgm && mgm->m_eGameType == E_GameType::E_CLASSIC) return m_listClassicJellyList;
    return StandardList();
}

// The index counts from 0 while levels count from 1, so level 4 is found at index 3. An index past
// either end gives null, which callers must check.
SceneObject* InGamePopup::GetCreateJellyList(int index) const {
    const auto& list = CurrentList();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

bool InGamePopup::InInfiniteGame() const {
    auto* mgm = MainGameManager::Instance();
    return mgm && mgm->m_eGameType == E_GameType::E_INTINITE;
}

// Set-up ---------------------------------------------------------------------------------------

void InGamePopup::SetInitGame() {
    // TouchHandler ignores all touches while isGameDecided is set, so a new game has to clear it.
    if (auto* mgm = MainGameManager::Instance()) mgm->isGameDecided = false;
    Show(m_goDeadLine, true);
    Show(m_goGoalCheckImg, false);
    InitInGameObject();
    // ClearBoard does not touch the queue, so the waiting instances are destroyed here.
    for (auto& q : listNextDropJelly)
        if (q) Destroy(q.get());
    listNextDropJelly.clear();
    m_goDropTargetJelly.reset();
    m_iGameMergeComboCount = 0;
    m_iGameMergeComboJellyLevel = 0;
    m_isPokeDropMode = false;
    m_isPokeDropModeDontTouchState = false;
    if (mGoDropPoke) Destroy(mGoDropPoke.get());
    mGoDropPoke.reset();
    m_i_barrelDestroyCount = 0;
    // Every game start clears the hammer lock, so a hammer armed when the last game ended does
    // not lock the button of the next one.
    isDropPokeDontTouch = false;
    // The routine reads m_eGameType and m_bTutorial, so the start methods set both before they
    // call SetInitGame.
    StartRoutine("coroutineWaitStartEvent",
                 coroutineWaitStartEvent(MakeAction(this, &InGamePopup::SetGameTypeUIActiveOn)));
}

void InGamePopup::InitInGameObject() {
    if (auto* settings = InGameSettingManager::Instance()) {
        // AddNextJelly_Classic sets the bubble on the shared templates themselves. Without this
        // reset, a bubble chosen in the last game would carry over into jellies made from those
        // templates now.
        for (auto* list : {&settings->listDropJellyOrigin, &settings->listDropJellyOrigin_pastel})
            for (auto& t : *list)
                if (ObjectMerge* om = JellyOf(t)) om->SetBubble(false);
    }
    Show(m_goNextLevelEffect, false);
    ClearBoard();
}

void InGamePopup::ClearBoard() {
    for (auto it = listDropJellyClone.rbegin(); it != listDropJellyClone.rend(); ++it)
        if (*it) Destroy(it->get());
    listDropJellyClone.clear();
    // The held jelly is not in listDropJellyClone until it is released, so it needs its own
    // removal.
    if (m_goDropTargetJelly) Destroy(m_goDropTargetJelly.get());
    m_goDropTargetJelly.reset();
    for (auto& b : mListGoBarrel)
        if (b) Destroy(b.get());
    mListGoBarrel.clear();
    // Bursts of merges and barrels, and a falling hammer, outlive the routines that would remove
    // them when the field is cleared early: everything left in the box goes with it.
    if (m_tmDropsClones)
        for (SceneObject* o : m_tmDropsClones->children())
            if (!o->isDestroying()) Destroy(o);
}

void InGamePopup::SetGameStart(bool isTutorial) {
    MainGameManager* mgm = MainGameManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!mgm) return;
    mgm->m_eGameType = E_GameType::E_CLASSIC;
    m_bTutorial = isTutorial;
    if (isTutorial) m_tutorialStep = 0;
    SetInitGame();
    if (data) {
        // At stage 1 the stored hammer count is set to 5 before it is read, so that stage starts
        // with 5. Later stages go on with whatever count is stored.
        if (mgm->m_gamelevel == 1) data->SetClassicPokeCount(5);
        m_i_pokeCount = data->GetClassicPokeCount();
    }
    SetPokeCountTxt();
    auto* settings = InGameSettingManager::Instance();
    m_e_JellyDropType = mgm->isForcePastelJellyMode ? E_JellyDropType::Pastel : E_JellyDropType::Normal;
    // This list must be filled before SetClearLevelUI and the first queue entry below, because in
    // Classic both take their templates from it.
    if (settings)
        m_listClassicJellyList = m_e_JellyDropType == E_JellyDropType::Pastel
                                     ? settings->listDropJellyOrigin_pastel
                                     : settings->listDropJellyOrigin;
    PlaceBarrels(mgm->GetCurClearData().barrelCreate);
    SetClearLevelUI();
    // One jelly is queued by hand. NextJelly then finds a single entry and adds a second, so there
    // is one to hold and one to preview from the start.
    if (!m_listClassicJellyList.empty()) AddNexyDropJellyList(m_listClassicJellyList[0].get());
    NextJelly();
}

void InGamePopup::SetGameStartTimesUp(bool isTutorial) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    m_e_JellyDropType = E_JellyDropType::Normal;
    mgm->m_eGameType = E_GameType::E_TIMES_UP;
    m_iTimesUpTime = mgm->m_iTimeAttackTime;
    SetTimesUpText(m_iTimesUpTime);
    m_bTutorial = isTutorial;
    // With the tutorial the countdown is not started here: coroutineWaitStartEvent passes
    // SetTimeAttackUpdateStart to the tutorial panel as its action instead.
    if (isTutorial)
        m_tutorialStep = 0;
    else
        SetTimeAttackUpdateStart();
    SetInitGame();
    AddBaseJelly();
    NextJelly();
}

void InGamePopup::SetGameStartInfinite(bool isTutorial) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    Show(tm_DropArea, false);
    m_e_JellyDropType = E_JellyDropType::Normal;
    mgm->m_eGameType = E_GameType::E_INTINITE;
    isDropPokeDontTouch = false;
    m_bTutorial = isTutorial;
    if (isTutorial) m_tutorialStep = 0;
    SetInitGame();
    if (auto* data = DataManager::Instance()) m_i_pokeCount = data->GetInfinitePokeCount();
    SetPokeCountTxt();
    // SetInitGame empties the board and the queue, so loading has to come after it. If the queue
    // is still empty afterwards, the first standard template is added so that NextJelly has
    // something to hold.
    LoadInfiniteData();
    if (listNextDropJelly.empty()) AddBaseJelly();
    StartRoutine("WaitStartInfiniteMode", WaitStartInfiniteMode());
}

Routine InGamePopup::WaitStartInfiniteMode() {
    co_await WaitSeconds(0.5);
    NextJelly();
}

// Runs the opening sequence: hold input, hide the buttons, play the start sound, then show the
// mode's buttons through the success action. Classic also shows m_goStartBtn for 1.8 + 1.2 = 3
// seconds, while the other modes go on at once. A tutorial game continues after another half
// second with its first instructions.
Routine InGamePopup::coroutineWaitStartEvent(Action success) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) co_return;
    // TouchHandler returns while this is set, so a jelly that NextJelly has already hung up cannot
    // be dropped during the opening.
    mgm->isMessageFuncStop = true;
    Show(m_goTutorialHandAni, false);
    Show(m_goStartBtn, false);
    AllBtnHide();
    if (mgm->m_eGameType == E_GameType::E_CLASSIC) {
        Show(m_goStartBtn, true);
        co_await WaitSeconds(1.8);
        Play(FX::fx_jelly_start);
        co_await WaitSeconds(1.2);
        Show(m_goStartBtn, false);
    } else {
        Play(FX::fx_jelly_start);
    }
    // In a tutorial game the hold stays on, since instructions are still to come.
    if (!m_bTutorial) mgm->isMessageFuncStop = false;
    if (success) success();
    co_await WaitSeconds(0.5);
    if (!m_bTutorial) co_return;
    auto* ui = MainGameUIManager::Instance();
    switch (mgm->m_eGameType) {
        case E_GameType::E_CLASSIC:
            m_tutorialStep = 0;
            // The Classic tutorial advances as the player drops jellies, so input is let through
            // before the first caption. The other two modes leave the hold on here.
            mgm->isMessageFuncStop = false;
            if (ui) ui->ShowTutorial();
            Show(m_goTutorialHandAni, true);
            ShowTutorialCaption(1);
            // With step 1 set, the next call of AddNextJelly_Classic shows the second caption.
            m_tutorialStep = 1;
            break;
        case E_GameType::E_TIMES_UP:
            if (ui) ui->ShowTutorial_TimeAttack(MakeAction(this, &InGamePopup::SetTimeAttackUpdateStart));
            break;
        case E_GameType::E_INTINITE:
            if (ui) ui->ShowTutorial_Infinite();
            break;
    }
}

// At most one caption is visible. A number other than 1, 2 or 3 hides all three.
void InGamePopup::ShowTutorialCaption(int caption) {
    auto show = [](const Ref<Text>& t, bool on) {
        if (t) t->gameObject()->SetActive(on);
    };
    show(m_TutorialText_Step1, caption == 1);
    show(m_TutorialText_Step2, caption == 2);
    show(m_TutorialText_Step3, caption == 3);
}

void InGamePopup::AllBtnHide() {
    for (auto* o : {&mGoGoalJelly, &mGoTime, &mGoBtnExit, &mGoPokeItem, &mGoLevelTextRoot, &mGoTimesUpWarning,
                    &m_goInfoBtn})
        Show(*o, false);
}

// Only switches objects on. It relies on AllBtnHide having run earlier in the opening sequence, or
// buttons of the previous mode would remain.
void InGamePopup::SetGameTypeUIActiveOn() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    switch (mgm->m_eGameType) {
        case E_GameType::E_TIMES_UP: Show(mGoTime, true); break;
        case E_GameType::E_INTINITE:
            Show(mGoBtnExit, true);
            Show(mGoPokeItem, true);
            break;
        case E_GameType::E_CLASSIC:
            Show(mGoLevelTextRoot, true);
            Show(mGoGoalJelly, true);
            Show(mGoPokeItem, true);
            Show(mGoBtnExit, true);
            break;
    }
    Show(m_goInfoBtn, true);
}

// Display --------------------------------------------------------------------------------------

void InGamePopup::SetLevel(int stage) { SetText(m_txtLevel, FormatOrRaw(GameText(4), stage)); }
void InGamePopup::SetStartAniLevelText(int stage) {
    SetText(m_txtStartAniLevel, FormatOrRaw(GameText(4), stage));
}
void InGamePopup::SetLevelBonus() { SetText(m_txtLevel, "Bonus"); }
void InGamePopup::SetScore(int score) { SetText(m_txtScore, ScoreText::Padded(score)); }

void InGamePopup::SetClearLevelUI() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm || mgm->m_eGameType != E_GameType::E_CLASSIC) return;
    const LevelClearData& row = mgm->GetCurClearData();
    SpriteRef icon;
    int count = 0;
    // A goal level above 0 counts jellies of that level in play; otherwise the goal is destroyed
    // barrels. For goal level 4 with a target of 3, the icon comes from template index 3, and two
    // such jellies in the box show as "2/3".
    if (row.goalJellyLevel > 0) {
        if (ObjectMerge* om = JellyOf(Ref<SceneObject>(GetCreateJellyList(row.goalJellyLevel - 1))))
            icon = om->m_objectType.GetGoalSprite();
        count = GetJellyLevelCount(row.goalJellyLevel);
    } else {
        icon = m_BarrlGoalSprite;
        count = m_i_barrelDestroyCount;
    }
    for (auto* img : {m_ImgClearJellyTop.get(), m_ImgClearJellyStart.get()}) {
        if (!img) continue;
        img->sprite = icon;
        img->SetNativeSize();
    }
    SetText(m_txtClearJellyTop, FormatOrRaw("{0}/{1}", count, row.goalJellyMaxCount));
    SetText(m_txtClearJellyStart, FormatOrRaw(GameText(5), row.goalJellyMaxCount));
}

void InGamePopup::SetGoalCheck(bool visible) { Show(m_goGoalCheckImg, visible); }
void InGamePopup::SetNextLevelEffect(bool visible) { Show(m_goNextLevelEffect, visible); }

void InGamePopup::SetImgDropArea_Normal() {
    if (tm_DropArea)
        if (auto* img = tm_DropArea->GetComponent<SpriteRenderer>()) img->color = mImgDropAreaNormal;
}
void InGamePopup::SetImgDropArea_Infinite() {
    if (tm_DropArea)
        if (auto* img = tm_DropArea->GetComponent<SpriteRenderer>()) img->color = mImgDropAreaInfinite;
}
void InGamePopup::ActiveOffDropArea() { Show(tm_DropArea, false); }

// Clearing -------------------------------------------------------------------------------------

void InGamePopup::StopInGame() {
    InitInGameObject();
    // This also ends an opening sequence that is still waiting, which would otherwise go on to
    // show its buttons and tutorial.
    StopAllRoutines();
    AllHideComboEffect();
}

void InGamePopup::SetGameFieldClear() {
    // Delayed calls outlive the hidden panel: a countdown left running would end the game in the lobby.
    SetStopTimesUpUpdate();
    Show(m_goDeadLine, false);
    Show(m_goNextLevelEffect, false);
    // As in SetInitGame, the queue is emptied apart from the board, because ClearBoard leaves it
    // alone.
    for (auto& q : listNextDropJelly)
        if (q) Destroy(q.get());
    listNextDropJelly.clear();
    ClearBoard();
}

// Buttons --------------------------------------------------------------------------------------

void InGamePopup::OnClickBtnExit() {
    Play(FX::fx_jelly_button);
    if (auto* mgm = MainGameManager::Instance()) mgm->ShowIngameExitPopup();
}

void InGamePopup::ShowInfoPopup() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    // Holds dropping while the info panel is up, since TouchHandler checks this flag first.
    mgm->isMessageFuncStop = true;
    AllHideComboEffect();
    Play(FX::fx_jelly_button);
    mgm->ShowInfoPopup();
}
