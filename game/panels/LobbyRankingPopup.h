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

// The lobby's ranking boards (Time Attack and Infinite tabs) and their top lists. Lists arrive
// later through the screen director.
class LobbyRankingPopup : public BasePopup {
    JB_COMPONENT(LobbyRankingPopup)
public:
    platform::Ref<platform::Toggle> m_toggleTimeAttack, m_toggleInfinite;
    platform::Ref<platform::SceneObject> cellParent;
    std::vector<platform::Ref<platform::SceneObject>> m_rankingList;
    platform::Ref<platform::SceneObject> m_goNoRecord;
    platform::Ref<platform::Text> m_tx_myNick;
    platform::Ref<platform::SceneObject> m_tempRankCell;
    platform::Ref<platform::SceneObject> m_goErrorNetwork;
    platform::Ref<platform::SceneObject> m_goNetworkView;

    void InitUi();
    void SetCellData(const ResScoreInfoList& dataList, int gameLevel);
    void OnClickBtn();
};
