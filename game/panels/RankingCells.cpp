/*
 * Fills one ranking row from a score entry. SetUI first has InitUI look up the children and hide
 * the optional parts, then shows either a medal or the plain badge with its number. The row types
 * differ only in the path of the rank text, which RankTextPath supplies.
 */
#include "game/panels/RankingCells.h"

#include "game/panels/ScoreText.h"
#include "game/ranking/RankingAnswers.h"
#include "platform/core/Format.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
// Gives null when either the child or its component is absent, which lets a layout leave parts
// out.
template <class T>
T* ChildComponent(SceneObject& cell, const char* path) {
    SceneObject* o = cell.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void RankingCell::InitUI() {
    SceneObject& cell = *gameObject();
    txtRank = ChildComponent<Text>(cell, RankTextPath());
    txtNickName = ChildComponent<Text>(cell, "TextNick");
    txtScore = ChildComponent<Text>(cell, "TextScore");
    imgRankTop = ChildComponent<Image>(cell, "RankTop");
    m_goRankNormal = cell.Find("RankNormal");
    m_goHighLight_MyRank = cell.Find("MyRank");
    if (m_goRankNormal) m_goRankNormal->SetActive(false);
    if (m_goHighLight_MyRank) m_goHighLight_MyRank->SetActive(false);
    if (imgRankTop) imgRankTop->gameObject()->SetActive(false);
}

void RankingCell::SetUI(const ResScoreInfo& resScoreInfo, bool isMyRank) {
    // Repeating the lookup and hiding on each call means a reused row keeps no medal or highlight
    // from its previous entry.
    InitUI();
    if (m_goHighLight_MyRank) m_goHighLight_MyRank->SetActive(isMyRank);
    info = resScoreInfo;
    int rank = resScoreInfo.gameRank;
    // Medal and badge exclude each other: rank 2 shows a medal, rank 4 shows the badge with "4",
    // and rank 0 shows the badge with "-".
    bool medal = rank >= 1 && rank <= 3;
    if (m_goRankNormal) m_goRankNormal->SetActive(!medal);
    if (txtRank) {
        txtRank->gameObject()->SetActive(!medal);
        txtRank->SetText(RankingCells::RankText(rank));
    }
    if (imgRankTop) {
        imgRankTop->gameObject()->SetActive(medal);
        if (medal) {
            static const char* const kMedals[] = {"rank_1th", "rank_2th", "rank_3th"};
            // Ranks count from 1 and the array from 0, so rank 2 reads index 1 and loads
            // "UI/Sprites/rank_2th".
            imgRankTop->sprite = Sprite::Load(FormatOrRaw("UI/Sprites/{0}", kMedals[rank - 1]));
        }
    }
    if (txtNickName) {
        // Names come from other players: drawn as plain text, never as markup.
        txtNickName->supportRichText = false;
        txtNickName->SetText(RankingAnswers::CleanNickName(resScoreInfo.nickName));
    }
    if (txtScore) txtScore->SetText(ScoreText::Plain(static_cast<int64_t>(resScoreInfo.gameScore)));
}

namespace RankingCells {

std::string RankText(int rank) { return rank < 1 ? "-" : std::to_string(rank); }

// Rank and name must both match, so another player's entry at the same rank is not taken for the
// player's. Only the player's name is cleaned here; the entry's is compared as it stands.
bool IsMine(const ResScoreInfo& entry, int myRanking, const std::string& myNickName) {
    return entry.gameRank == myRanking && entry.nickName == RankingAnswers::CleanNickName(myNickName);
}

}  // namespace RankingCells
