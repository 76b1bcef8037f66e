#pragma once
#include <vector>

#include "game/panels/BasePopup.h"
#include "game/ranking/ResScoreInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
class Toggle;
}  // namespace platform

// The lobby's ranking boards (Time Attack and Infinite tabs) and their top lists. Each tab asks
// the ranking client for its board; the list arrives later through the screen director.
class LobbyRankingPopup : public BasePopup {
    JB_COMPONENT(LobbyRankingPopup)
public:
    platform::Ref<platform::Toggle> m_toggleTimeAttack, m_toggleInfinite;
    platform::Ref<platform::SceneObject> cellParent;
    std::vector<platform::Ref<platform::SceneObject>> m_rankingList;
    platform::Ref<platform::SceneObject> m_goMyRankBottom;  // the player's name, when it has no score
    platform::Ref<platform::SceneObject> m_goNoRecord;
    platform::Ref<platform::Text> m_tx_myNick;
    platform::Ref<platform::Text> m_txtMyName;
    platform::Ref<platform::SceneObject> m_tempRankCell;  // carries a LobbyRankingCell
    platform::Ref<platform::SceneObject> m_goErrorNetwork;
    platform::Ref<platform::SceneObject> m_goNetworkView;

    void InitUi();
    void SetCellData(const ResScoreInfoList& dataList, int gameLevel);
    // The answer could not be had or read: the network notice instead of the list.
    void ShowNetworkError();
    void OnClickTimeAttack(bool isOn);
    void OnClickInfinite(bool isOn);
    void OnClickBtn();
};
