/*
 * Shows and hides the scene's panels, kept in one list indexed by E_UI, and routes the back key to
 * the topmost one. Most show methods activate a panel and then initialise its component through
 * ShowThen. Ranking scores arrive separately and are dropped unless their panel is the current one
 * and still active. The message box and the exit question share one common popup, with
 * isExitPopupShow marking it as taken; closing it hands control back to MainGameManager.
 */
#include "game/play/MainGameUIManager.h"

#include "game/panels/BasePopup.h"
#include "game/panels/GameOverPopup.h"
#include "game/panels/InfoPopup.h"
#include "game/panels/LobbyRankingPopup.h"
#include "game/panels/MainLobby.h"
#include "game/panels/MergeCommonPopup.h"
#include "game/panels/OptionPopup.h"
#include "game/panels/ResultPopup.h"
#include "game/panels/ResultRankingPopup.h"
#include "game/panels/TimesUpPopup.h"
#include "game/panels/TutorialPopup.h"
#include "game/panels/Tutorial_StrPopup.h"
#include "game/play/MainGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FindObjects.h"

using namespace platform;

// The E_UI value is the list index, so the order of m_goListUI has to match the enum. A value past
// the end, like an empty slot, gives null.
SceneObject* MainGameUIManager::Panel(E_UI ui) const {
    size_t i = static_cast<size_t>(ui);
    return i < m_goListUI.size() ? m_goListUI[i].get() : nullptr;
}

SceneObject* MainGameUIManager::ShowUI(E_UI ui, bool isActive) {
    SceneObject* panel = Panel(ui);
    if (panel) panel->SetActive(isActive);
    return panel;
}

// OnHide runs after deactivation and also on panels that were already inactive, so it has to bear
// repeated calls. m_CurUI keeps its value, yet IsRankingShown turns false because the panel is
// inactive.
void MainGameUIManager::AllHide() {
    for (size_t i = 0; i < static_cast<size_t>(E_UI::MAX) && i < m_goListUI.size(); ++i) {
        SceneObject* panel = m_goListUI[i].get();
        if (!panel) continue;
        panel->SetActive(false);
        if (auto* popup = panel->GetComponent<BasePopup>()) popup->OnHide();
    }
}

// The play screen and the basic tutorial don't count; any other active panel does, the lobby
// included.
bool MainGameUIManager::IsShowNotIngamePopup() const {
    for (size_t i = 0; i < m_goListUI.size(); ++i) {
        if (i == static_cast<size_t>(E_UI::InGame) || i == static_cast<size_t>(E_UI::Tutorial)) continue;
        SceneObject* panel = m_goListUI[i].get();
        if (panel && panel->activeSelf()) return true;
    }
    return false;
}

namespace {
// Looks at the panel's own active flag, not its parents'. A missing component reads as not shown.
template <class T>
T* Shown(const MainGameUIManager& ui, E_UI which) {
    T* p = ui.GetUI<T>(which);
    return p && p->gameObject()->activeSelf() ? p : nullptr;
}
}  // namespace

// True means the key is used up. The comma in each return runs the handler first and then yields
// true, so one press reaches one panel: with the options open over Result_Fail, only the options
// get OnClose.
bool MainGameUIManager::BackKeyOnTopPanel() {
    // Topmost first: the panels are drawn in their list order.
    if (auto* p = Shown<OptionPopup>(*this, E_UI::OptionPopup)) return p->OnClose(), true;
    if (auto* p = Shown<MergeCommonPopup>(*this, E_UI::CommonPopup)) return p->OnClickClose(), true;
    // The three result panels share the ResultPopup type but leave by different handlers, so the
    // slot decides which one is called.
    if (auto* p = Shown<ResultPopup>(*this, E_UI::Result_RankingMode))
        return p->OnClickBtnInfiniteExit(), true;
    if (auto* p = Shown<ResultPopup>(*this, E_UI::Result_Fail))
        return p->OnClickBtnClassicExit_GameOver(), true;
    if (auto* p = Shown<ResultPopup>(*this, E_UI::Result_Clear))
        return p->OnClickBtnClassicExit_GameClear(), true;
    if (auto* p = Shown<LobbyRankingPopup>(*this, E_UI::LobbyRanking)) return p->OnClickBtn(), true;
    if (auto* p = Shown<ResultRankingPopup>(*this, E_UI::ResultRanking)) return p->OnClickBtnNext(), true;
    for (E_UI t : {E_UI::Tutorial_Infinite, E_UI::Tutorial_TimeAttack})
        if (auto* p = Shown<Tutorial_StrPopup>(*this, t)) return p->OnClickBtn(), true;
    // These two swallow the key without calling a handler, so the caller doesn't act on it while
    // they are up.
    if (Shown<BasePopup>(*this, E_UI::GameOver) || Shown<BasePopup>(*this, E_UI::TimesUp)) return true;
    // The info pages stand under the result panels, over play.
    for (InfoPopup* info : FindObjectsOfType<InfoPopup>())
        if (info->gameObject()->activeInHierarchy()) return info->OnClickBtnClose(), true;
    return false;
}

namespace {
// The panel is activated before the call, so the component is initialised on an active object. If
// the component is missing, the panel still shows and the call is skipped.
template <class T, class F>
void ShowThen(MainGameUIManager& ui, E_UI which, F&& call) {
    ui.ShowUI(which, true);
    if (T* c = ui.GetUI<T>(which)) call(*c);
}
}  // namespace

void MainGameUIManager::ShowLobby() {
    ShowThen<MainLobby>(*this, E_UI::Lobby, [](MainLobby& l) { l.InitUI(); });
}
// ShowUI only switches the active flag, so the lobby's OnHide has to be called separately.
void MainGameUIManager::HideLobby() {
    ShowUI(E_UI::Lobby, false);
    if (auto* l = GetUI<MainLobby>(E_UI::Lobby)) l->OnHide();
}
void MainGameUIManager::ShowInGame() { ShowUI(E_UI::InGame, true); }
void MainGameUIManager::ShowGameOverUI() {
    ShowThen<GameOverPopup>(*this, E_UI::GameOver, [](GameOverPopup& p) { p.InitUI(); });
}
void MainGameUIManager::HideGameOverUI() { ShowUI(E_UI::GameOver, false); }
void MainGameUIManager::ShowTimesUpUI() {
    ShowThen<TimesUpPopup>(*this, E_UI::TimesUp, [](TimesUpPopup& p) { p.InitUI(); });
}
void MainGameUIManager::HideTimesUpUI() { ShowUI(E_UI::TimesUp, false); }
void MainGameUIManager::ShowTutorial() {
    ShowThen<TutorialPopup>(*this, E_UI::Tutorial, [](TutorialPopup& p) { p.TutorialStart(); });
}
void MainGameUIManager::HideTutorial() { ShowUI(E_UI::Tutorial, false); }
// The lambda borrows endFunc and moves it out, which works because ShowThen calls it at once and
// at most once. Without the component, endFunc never runs.
void MainGameUIManager::ShowTutorial_TimeAttack(Action endFunc) {
    ShowThen<Tutorial_StrPopup>(*this, E_UI::Tutorial_TimeAttack,
                                [&](Tutorial_StrPopup& p) { p.InitUI(std::move(endFunc)); });
}
void MainGameUIManager::HideTutorial_TimeAttack() { ShowUI(E_UI::Tutorial_TimeAttack, false); }
void MainGameUIManager::ShowTutorial_Infinite() {
    ShowThen<Tutorial_StrPopup>(*this, E_UI::Tutorial_Infinite, [](Tutorial_StrPopup& p) { p.InitUI({}); });
}
void MainGameUIManager::HideTutorial_Infinite() { ShowUI(E_UI::Tutorial_Infinite, false); }
void MainGameUIManager::ShowResult(bool isBestScore) {
    ShowThen<ResultPopup>(*this, E_UI::Result_Clear, [&](ResultPopup& p) { p.InitUiNextGame(isBestScore); });
}
void MainGameUIManager::ShowResultGameOver(bool isBestScore) {
    ShowThen<ResultPopup>(*this, E_UI::Result_Fail, [&](ResultPopup& p) { p.InitGameOverUi(isBestScore); });
}
void MainGameUIManager::ShowRankingModeResult(bool isBestScore) {
    ShowThen<ResultPopup>(*this, E_UI::Result_RankingMode,
                          [&](ResultPopup& p) { p.InitGameOverUi(isBestScore); });
}
// The current panel and level are recorded before InitUi, so scores delivered during it already
// pass IsRankingShown.
void MainGameUIManager::ShowRanking_Result(bool isBestScore, int gameLevel) {
    m_CurUI = E_UI::ResultRanking;
    m_CurUiGameLevel = gameLevel;
    ShowThen<ResultRankingPopup>(*this, E_UI::ResultRanking,
                                 [&](ResultRankingPopup& p) { p.InitUi(isBestScore, gameLevel); });
}
// Scores that arrive after the panel was hidden, or after the lobby ranking took over, are
// dropped. The level passed is the current one, so a caller holding its own level has to ask
// IsRankingShown first.
void MainGameUIManager::SetRanking_Result(const ResScoreInfoList& dataList) {
    if (!IsRankingShown(E_UI::ResultRanking, m_CurUiGameLevel)) return;
    if (auto* p = GetUI<ResultRankingPopup>(E_UI::ResultRanking)) p->SetCellData(dataList, m_CurUiGameLevel);
}
void MainGameUIManager::HideRanking_Result() { ShowUI(E_UI::ResultRanking, false); }
// Unlike ShowRanking_Result, this leaves m_CurUiGameLevel as it was.
void MainGameUIManager::ShowRanking_Lobby() {
    m_CurUI = E_UI::LobbyRanking;
    ShowThen<LobbyRankingPopup>(*this, E_UI::LobbyRanking, [](LobbyRankingPopup& p) { p.InitUi(); });
}
void MainGameUIManager::SetRanking_Lobby(const ResScoreInfoList& dataList) {
    if (!IsRankingShown(E_UI::LobbyRanking, m_CurUiGameLevel)) return;
    if (auto* p = GetUI<LobbyRankingPopup>(E_UI::LobbyRanking)) p->SetCellData(dataList, m_CurUiGameLevel);
}
void MainGameUIManager::HideRanking_Lobby() { ShowUI(E_UI::LobbyRanking, false); }

// Hiding doesn't reset m_CurUI, hence the extra look at the panel itself. After
// ShowRanking_Result(true, 1), ResultRanking with level 1 matches while level 0 or LobbyRanking
// doesn't; after HideRanking_Result nothing matches.
bool MainGameUIManager::IsRankingShown(E_UI popup, int gameLevel) const {
    SceneObject* panel = Panel(popup);
    return m_CurUI == popup && m_CurUiGameLevel == gameLevel && panel && panel->activeSelf();
}

void MainGameUIManager::SetRankingNetworkError(E_UI popup) {
    if (popup == E_UI::LobbyRanking)
        if (auto* p = GetUI<LobbyRankingPopup>(popup)) p->ShowNetworkError();
    if (popup == E_UI::ResultRanking)
        if (auto* p = GetUI<ResultRankingPopup>(popup)) p->ShowNetworkError();
}
void MainGameUIManager::ShowOptionPopup() {
    ShowThen<OptionPopup>(*this, E_UI::OptionPopup, [](OptionPopup& p) { p.ResetUI(); });
}

// Takes over the common popup even if it is already in use, whereas ShowCommonExitPopup gives way.
void MainGameUIManager::ShowCommonPopupOK(const std::string& strContent, Action actionClickOK) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (mgm) mgm->ShowFadeImg(true);
    ShowUI(E_UI::CommonPopup, true);
    auto* popup = GetUI<MergeCommonPopup>(E_UI::CommonPopup);
    if (!popup) return;
    popup->SetCommonPopup(MergeCommonPopup::BTNSTYLE::BTNSTYLE_OK, strContent);
    // Set for plain messages too, so an exit question can't replace one that is still open.
    isExitPopupShow = true;
    if (mgm) mgm->isMessageFuncStop = true;
    popup->onClose = [this] {
        if (MainGameManager* m = MainGameManager::Instance()) m->ShowFadeImg(false);
        CloseCommonPopup();
    };
    // The action is copied into the handler, which runs long after this call has returned. An
    // empty action is allowed.
    popup->onClickYes = [actionClickOK] {
        if (actionClickOK) actionClickOK();
    };
}

void MainGameUIManager::ShowCommonExitPopup(Action actionClickOK, Action actionClickClose,
                                            const std::string& strContent) {
    // While the common popup is taken, the request is ignored and neither action will ever run.
    if (isExitPopupShow) return;
    ShowUI(E_UI::CommonPopup, true);
    auto* popup = GetUI<MergeCommonPopup>(E_UI::CommonPopup);
    if (!popup) return;
    popup->SetCommonPopup(MergeCommonPopup::BTNSTYLE::BTNSTYLE_OK, strContent);
    isExitPopupShow = true;
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->isMessageFuncStop = true;
    // actionClickClose runs while isExitPopupShow is still true, so another ShowCommonExitPopup
    // made from inside it is ignored.
    popup->onClose = [this, actionClickClose] {
        if (actionClickClose) actionClickClose();
        CloseCommonPopup();
    };
    popup->onClickOK = [actionClickOK] {
        if (actionClickOK) actionClickOK();
    };
}

// Frees the common popup for the next question. isMessageFuncStop isn't lowered here; the
// manager's InvokeWaitHideInfoPopupEnd is the only follow-up.
void MainGameUIManager::CloseCommonPopup() {
    isExitPopupShow = false;
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->InvokeWaitHideInfoPopupEnd();
}

// Takes the popup down without an answer: no handler runs, and CloseCommonPopup is bypassed, so
// the fade and isMessageFuncStop are not touched here. Returns false if the popup wasn't up.
bool MainGameUIManager::DismissCommonPopup() {
    if (!isExitPopupShow) return false;
    isExitPopupShow = false;
    if (auto* popup = GetUI<MergeCommonPopup>(E_UI::CommonPopup)) {
        // Cleared before the panel is hidden, so nothing set off by the hiding can still reach the
        // old actions.
        popup->onClickOK = popup->onClickYes = popup->onClickNo = popup->onClose = nullptr;
    }
    ShowUI(E_UI::CommonPopup, false);
    return true;
}

void MainGameUIManager::CloseApplication() {
    // The last score is stored before the quit is requested, while the game is still running.
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->SaveLastScore();
    Engine::Get().RequestQuit();
}
