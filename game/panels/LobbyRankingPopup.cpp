#include "game/panels/LobbyRankingPopup.h"

#include "game/panels/RankingRows.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {
std::string StoredNickName() {
    DataManager* data = DataManager::Instance();
    return data ? data->GetUserInfo().nickName : std::string();
}
}  // namespace

void LobbyRankingPopup::InitUi() {
    if (m_toggleTimeAttack) m_toggleTimeAttack->SetIsOnWithoutNotify(true);
    if (m_toggleInfinite) m_toggleInfinite->SetIsOnWithoutNotify(false);
    if (cellParent)
        for (SceneObject* child : cellParent->children()) child->SetActive(false);
    MainGameManager* mgm = MainGameManager::Instance();
    if (Text* nick = m_tx_myNick.get()) nick->SetText(StoredNickName());
    bool online = mgm && mgm->isCurInternetConnectOn;
    if (m_goNetworkView) m_goNetworkView->SetActive(online);
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(!online);
    if (auto* ui = MainGameUIManager::Instance()) ui->m_CurUiGameLevel = 0;
}

void LobbyRankingPopup::SetCellData(const ResScoreInfoList& dataList, int) {
    if (!dataList.hasRankingList) {
        if (m_goNoRecord) m_goNoRecord->SetActive(true);
        return;
    }
    if (m_goNoRecord) m_goNoRecord->SetActive(dataList.rankingList.empty());
    if (cellParent && m_tempRankCell)
        RankingRows::Fill(*cellParent, *m_tempRankCell, dataList, StoredNickName(), m_rankingList);
}

void LobbyRankingPopup::OnClickBtn() {
    RankingRows::Clear(m_rankingList);
    OnClose();
}
