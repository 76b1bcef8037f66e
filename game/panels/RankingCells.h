#pragma once
#include <string>

#include "game/ranking/ResScoreInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// A row of a ranking board: rank badge or medal, nickname, score and the player's highlight,
// found by name among the cell's children.
class RankingCell : public platform::Behaviour {
public:
    platform::Ref<platform::Text> txtRank;
    platform::Ref<platform::Text> txtNickName;
    platform::Ref<platform::Text> txtScore;
    platform::Ref<platform::SceneObject> m_goRankNormal;
    platform::Ref<platform::Image> imgRankTop;
    platform::Ref<platform::SceneObject> m_goHighLight_MyRank;
    ResScoreInfo info;

    // Finds the children and hides the plain badge, the highlight and the medal.
    void InitUI();
    void SetUI(const ResScoreInfo& resScoreInfo, bool isMyRank);

protected:
    virtual const char* RankTextPath() const = 0;
};

// The lobby's row: the rank text beside the badge.
class LobbyRankingCell : public RankingCell {
    JB_COMPONENT(LobbyRankingCell)
protected:
    const char* RankTextPath() const override { return "RankText"; }
};

// The result board's row: the rank text on the badge.
class ResultRankCell : public RankingCell {
    JB_COMPONENT(ResultRankCell)
protected:
    const char* RankTextPath() const override { return "RankNormal/Text"; }
};

namespace RankingCells {
// "-" for an unranked entry, else the rank.
std::string RankText(int rank);
// The entry is the player's own: same rank as myRanking and the same nickname.
bool IsMine(const ResScoreInfo& entry, int myRanking, const std::string& myNickName);
}  // namespace RankingCells
