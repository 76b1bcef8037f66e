#pragma once
#include <string>
#include <vector>

#include "brimwell/Utility/Singleton.h"
#include "game/play/E_UI.h"
#include "game/ranking/ResScoreInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Shows and hides the fourteen panels of the play scene by number.
class MainGameUIManager : public Brimwell::Utility::Singleton<MainGameUIManager> {
    JB_COMPONENT(MainGameUIManager)
public:
    E_UI m_CurUI = E_UI::InGame;
    int m_CurUiGameLevel = 0;
    std::vector<platform::Ref<platform::SceneObject>> m_goListUI;  // in E_UI order
    bool isExitPopupShow = false;

    platform::SceneObject* ShowUI(E_UI ui, bool isActive);
    template <class T>
    T* GetUI(E_UI ui) const {
        platform::SceneObject* panel = Panel(ui);
        return panel ? panel->GetComponent<T>() : nullptr;
    }
    void AllHide();
    bool IsShowNotIngamePopup() const;
    // The back key on the topmost panel over play or the lobby: it closes a popup, leaves a
    // result by its Lobby button, turns a tutorial's page, and is swallowed by an end banner.
    // False when no such panel is up.
    bool BackKeyOnTopPanel();

    void ShowLobby();
    void HideLobby();
    void ShowInGame();
    void ShowGameOverUI();
    void HideGameOverUI();
    void ShowTimesUpUI();
    void HideTimesUpUI();
    void ShowTutorial();
    void HideTutorial();
    void ShowTutorial_TimeAttack(platform::Action endFunc);
    void HideTutorial_TimeAttack();
    void ShowTutorial_Infinite();
    void HideTutorial_Infinite();
    void ShowResult(bool isBestScore);
    void ShowResultGameOver(bool isBestScore);
    void ShowRankingModeResult(bool isBestScore);
    void ShowRanking_Result(bool isBestScore, int gameLevel);
    // Fills the popup while it is open; a list for a closed popup is dropped.
    void SetRanking_Result(const ResScoreInfoList& dataList);
    void HideRanking_Result();
    void ShowRanking_Lobby();
    void SetRanking_Lobby(const ResScoreInfoList& dataList);
    void HideRanking_Lobby();
    // Whether the ranking popup is the current panel, open on that board.
    bool IsRankingShown(E_UI popup, int gameLevel) const;
    // The board could not be had: the open popup shows its network notice.
    void SetRankingNetworkError(E_UI popup);
    void ShowOptionPopup();
    void ShowCommonPopupOK(const std::string& strContent, platform::Action actionClickOK);
    void ShowCommonExitPopup(platform::Action actionClickOK, platform::Action actionClickClose,
                             const std::string& strContent);
    void CloseCommonPopup();
    // Hides the common popup without running any of its actions; false when it was not open.
    bool DismissCommonPopup();
    void CloseApplication();

private:
    platform::SceneObject* Panel(E_UI ui) const;
};
