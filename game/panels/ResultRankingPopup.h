#pragma once
#include <cstdint>
#include <vector>

#include "game/panels/BasePopup.h"
#include "game/ranking/ResScoreInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}  // namespace platform
class ResultRankCell;

// The board after a Time Attack result: the score just made and a window of the board around
// the player's row, which arrives later through the screen director. A rise of four places or
// more is shown by stretching the list and letting it settle before the player's row is marked.
class ResultRankingPopup : public BasePopup {
    JB_COMPONENT(ResultRankingPopup)
public:
    platform::Ref<platform::Text> m_txtHighScore;
    platform::Ref<platform::SceneObject> m_goBestScore, m_goBestEffect;
    platform::Ref<ResultRankCell> m_MyRankCell;           // laid over the player's row
    platform::Ref<platform::SceneObject> m_tempRankCell;  // carries a ResultRankCell
    platform::Ref<platform::SceneObject> cellParent;
    std::vector<platform::Ref<platform::SceneObject>> m_rankingList;
    platform::Ref<platform::SceneObject> goNetworkView, m_goErrorNetwork;
    bool m_isBestScore = false;
    int m_gameLevel = 0;

    // The rows shown for a rank among n entries: indices first ... last (none when last < first).
    struct Window {
        int64_t first = 0, last = -1;
    };
    static Window RankWindow(int64_t rank, int64_t n);

    void InitUi(bool isBestScore, int gameLevel);
    void SetCellData(const ResScoreInfoList& dataList, int gamelevel);
    void ShowNetworkError();
    void OnClickBtnNext();
    void RePositionMyRankEffectCell(platform::SceneObject* goMyRankCell);

    bool isRiseRunning() const { return riseRunning_; }

private:
    platform::Routine coroutineRise(platform::Ref<platform::SceneObject> myCell);
    platform::Routine WaitRePosition(platform::Ref<platform::SceneObject> myCell);
    int PrevRank() const;
    void SetPrevRank(int rank) const;
    bool riseRunning_ = false;
};
