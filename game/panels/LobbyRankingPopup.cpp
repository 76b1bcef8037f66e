/*
 * Fills the lobby ranking panel for one of two boards, 0 for Time Attack and 1 for Infinite.
 * InitUi resets the view and requests board 0, and the tab handlers request theirs. SetCellData
 * shows an answer, while ShowNetworkError switches to the error view. The cells made for an answer
 * are held in m_rankingList so that the next list or the closing button can destroy them.
 */
#include "game/panels/LobbyRankingPopup.h"

#include "game/panels/RankingCells.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/ranking/JsonRequest.h"
#include "game/ranking/RankingAnswers.h"
#include "game/records/DataManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

std::string StoredNickName() {
    DataManager* data = DataManager::Instance();
    return data ? data->GetUserInfo().nickName : std::string();
}

void DestroyCells(std::vector<Ref<SceneObject>>& cells) {
    for (auto& c : cells)
        if (c) Destroy(c.get());
    cells.clear();
}

// The board is recorded even when there is no client to send the request.
void Request(int board) {
    if (auto* ui = MainGameUIManager::Instance()) ui->m_CurUiGameLevel = board;
    if (JsonRequest* client = JsonRequest::Instance()) client->RequestRankingList_N_MyRanking(board);
}

}  // namespace

void LobbyRankingPopup::InitUi() {
    // Set without notice so that the tab handlers send no request of their own; the only one is at
    // the end.
    if (m_toggleTimeAttack) m_toggleTimeAttack->SetIsOnWithoutNotify(true);
    if (m_toggleInfinite) m_toggleInfinite->SetIsOnWithoutNotify(false);
    if (cellParent)
        for (SceneObject* child : cellParent->children()) child->SetActive(false);
    MainGameManager* mgm = MainGameManager::Instance();
    if (mgm) mgm->CheckInternetOn();
    if (Text* nick = m_tx_myNick.get()) {
        // Only a nickname the service gave; the stored default is nobody's.
        nick->supportRichText = false;
        nick->SetText(mgm && mgm->m_UserInfo ? RankingAnswers::CleanNickName(mgm->m_UserInfo->nickName) : "");
    }
    bool online = mgm && mgm->isCurInternetConnectOn;
    if (m_goNetworkView) m_goNetworkView->SetActive(online);
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(!online);
    if (m_goNoRecord) m_goNoRecord->SetActive(false);
    if (m_goMyRankBottom) m_goMyRankBottom->SetActive(false);
    // Sent even when the offline view is up, since an answer switches the panel back to the
    // network view.
    Request(0);
}

void LobbyRankingPopup::SetCellData(const ResScoreInfoList& dataList, int gameLevel) {
    // An answer came: the service is reachable whatever the watcher last said.
    if (m_goNetworkView) m_goNetworkView->SetActive(true);
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(false);
    // An answer without a list leaves the existing cells alone, unlike an empty list, which clears
    // them below.
    if (!dataList.hasRankingList) {
        if (m_goNoRecord) m_goNoRecord->SetActive(true);
        return;
    }
    if (m_goMyRankBottom) m_goMyRankBottom->SetActive(false);
    DataManager* data = DataManager::Instance();
    MainGameManager* mgm = MainGameManager::Instance();
    // Level 1 reads the Infinite record and any other level Time Attack. A best of 0, also used
    // when there is no data manager, brings up the bottom row with the player's name.
    int best = !data ? 0 : gameLevel == 1 ? data->GetBestScore_Infinite() : data->GetBestScore_TimeAttack();
    if (best == 0 && m_goMyRankBottom) {
        m_goMyRankBottom->SetActive(true);
        if (Text* name = m_txtMyName.get()) {
            // Rich text is off so that tags in a nickname show as plain characters.
            name->supportRichText = false;
            std::string nick = mgm && mgm->m_UserInfo ? mgm->m_UserInfo->nickName : StoredNickName();
            name->SetText(RankingAnswers::CleanNickName(nick));
        }
    }
    if (m_goNoRecord) m_goNoRecord->SetActive(dataList.rankingList.empty());
    // Old cells go before the return below, so a missing template leaves an empty list and not the
    // previous board's rows.
    DestroyCells(m_rankingList);
    if (!cellParent || !m_tempRankCell) return;
    std::string myNick = StoredNickName();
    for (const ResScoreInfo& entry : dataList.rankingList) {
        SceneObject* cell = Instantiate(*m_tempRankCell, cellParent.get());
        m_rankingList.emplace_back(cell);
        cell->SetActive(true);
        if (auto* row = cell->GetComponent<LobbyRankingCell>())
            row->SetUI(entry, RankingCells::IsMine(entry, dataList.myRanking, myNick));
    }
}

void LobbyRankingPopup::ShowNetworkError() {
    if (m_goNetworkView) m_goNetworkView->SetActive(false);
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(true);
    if (m_goMyRankBottom) m_goMyRankBottom->SetActive(false);
}

// Every change of tab asks for its board (the client drops a repeat already on its way).
void LobbyRankingPopup::OnClickTimeAttack(bool isOn) {
    // The tab being switched off reports here too; ignoring it leaves the request to the tab
    // switched on.
    if (isOn) Request(0);
}

void LobbyRankingPopup::OnClickInfinite(bool isOn) {
    if (isOn) Request(1);
}

void LobbyRankingPopup::OnClickBtn() {
    // Destroyed on closing so that no old rows are held for the next opening.
    DestroyCells(m_rankingList);
    OnClose();
}
