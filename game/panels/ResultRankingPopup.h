#pragma once
#include <vector>

#include "game/panels/BasePopup.h"
#include "game/ranking/ResScoreInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

// The board after a Time Attack result: the score just made and the board's list, which arrives
// later through the screen director.
class ResultRankingPopup : public BasePopup {
    JB_COMPONENT(ResultRankingPopup)
public:
    platform::Ref<platform::Text> m_txtHighScore;
    platform::Ref<platform::SceneObject> m_goBestScore, m_goBestEffect;
    platform::Ref<platform::SceneObject> m_tempRankCell;
    platform::Ref<platform::SceneObject> cellParent;
    std::vector<platform::Ref<platform::SceneObject>> m_rankingList;
    platform::Ref<platform::SceneObject> goNetworkView, m_goErrorNetwork;
    bool m_isBestScore = false;
    int m_gameLevel = 0;

    void InitUi(bool isBestScore, int gameLevel);
    void SetCellData(const ResScoreInfoList& dataList, int gamelevel);
    void OnClickBtnNext();
};
