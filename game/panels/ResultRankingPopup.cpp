#include "game/panels/ResultRankingPopup.h"

#include "game/panels/RankingRows.h"
#include "game/panels/ScoreText.h"
#include "game/play/MainGameManager.h"
#include "game/records/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/Text.h"

using namespace platform;

void ResultRankingPopup::InitUi(bool isBestScore, int gameLevel) {
    m_gameLevel = gameLevel;
    m_isBestScore = isBestScore;
    if (m_goBestScore) m_goBestScore->SetActive(isBestScore);
    if (m_goBestEffect) m_goBestEffect->SetActive(isBestScore);
    MainGameManager* mgm = MainGameManager::Instance();
    if (Text* score = m_txtHighScore.get()) score->SetText(ScoreText::Padded(mgm ? mgm->curGameScore : 0));
    bool online = mgm && mgm->isCurInternetConnectOn;
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(!online);
    if (goNetworkView) goNetworkView->SetActive(online);
    if (online && cellParent)
        for (SceneObject* child : cellParent->children()) child->SetActive(false);
}

void ResultRankingPopup::SetCellData(const ResScoreInfoList& dataList, int) {
    if (!dataList.hasRankingList) {
        Debug::Log("rankingList null");
        return;
    }
    DataManager* data = DataManager::Instance();
    std::string nick = data ? data->GetUserInfo().nickName : std::string();
    if (cellParent && m_tempRankCell)
        RankingRows::Fill(*cellParent, *m_tempRankCell, dataList, nick, m_rankingList);
}

void ResultRankingPopup::OnClickBtnNext() {
    RankingRows::Clear(m_rankingList);
    OnClose();
    if (auto* mgm = MainGameManager::Instance()) mgm->MoveLobby();
}
