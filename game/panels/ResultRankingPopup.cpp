/*
 * Shows the score just made and, once the ranking list arrives, the rows around the player's
 * place. InitUi comes first: it stores the mode, hides the old rows and sends the request when
 * online. SetCellData takes the answer, compares the new rank with the stored previous one and
 * builds the rows. It then starts one of two routines, or none, and both routines end in
 * RePositionMyRankEffectCell, which lays the emphasis cell over the player's row. Stored ranks and
 * bests are chosen by m_gameLevel, where 1 means Infinite and other values Time Attack.
 */
#include "game/panels/ResultRankingPopup.h"

#include <algorithm>

#include "game/panels/RankingCells.h"
#include "game/panels/ScoreText.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/ranking/JsonRequest.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using FX = EffectManager::E_SoundFX;

namespace {
void PlayFx(FX fx) {
    if (auto* e = EffectManager::Instance()) e->SoundPlay(fx);
}
}  // namespace

// The rank counts from 1 and the window from 0. Rank 10 of 100 gives 7 to 15: two rows above the
// player's index 9 and six below.
ResultRankingPopup::Window ResultRankingPopup::RankWindow(int64_t rank, int64_t n) {
    Window w;
    if (n <= 0) return w;
    w.first = std::max<int64_t>(rank - 3, 0);
    w.last = rank + 5 < n ? rank + 5 : n - 1;
    if (w.last - w.first < 4) {
        // Near an end the window grows to five rows if the list has that many. Rank 100 of 100
        // starts as 97 to 99, is two short and becomes 95 to 99. Rank 2 of 3 stays at 0 to 2.
        int64_t shortBy = 4 - (w.last - w.first);
        if (rank - 3 <= 0) {
            w.first = 0;
            w.last = std::min(w.last + shortBy, n - 1);
        } else if (w.last == n - 1) {
            w.first = std::max<int64_t>(w.first - shortBy, 0);
        }
    }
    // A rank past the end of the list (the list is the top N) keeps the window inside it.
    w.first = std::min(w.first, n - 1);
    return w;
}

int ResultRankingPopup::PrevRank() const {
    DataManager* data = DataManager::Instance();
    // 0 also stands for no earlier rank, so a missing DataManager never leads to a rise.
    if (!data) return 0;
    return m_gameLevel == 1 ? data->GetPrevRank_Infinite() : data->GetPrevRank_TimeAttack();
}

void ResultRankingPopup::SetPrevRank(int rank) const {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    if (m_gameLevel == 1)
        data->SetPrevRank_Infinite(rank);
    else
        data->SetPrevRank_TimeAttack(rank);
}

void ResultRankingPopup::InitUi(bool isBestScore, int gameLevel) {
    m_gameLevel = gameLevel;
    if (m_MyRankCell) m_MyRankCell->gameObject()->SetActive(false);
    m_isBestScore = isBestScore;
    if (m_goBestScore) m_goBestScore->SetActive(isBestScore);
    if (m_goBestEffect) m_goBestEffect->SetActive(isBestScore);
    MainGameManager* mgm = MainGameManager::Instance();
    if (Text* score = m_txtHighScore.get()) score->SetText(ScoreText::Padded(mgm ? mgm->curGameScore : 0));
    // Without a game manager the panel counts as offline: it shows the error view and sends no
    // request.
    bool online = mgm && mgm->isCurInternetConnectOn;
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(!online);
    if (goNetworkView) goNetworkView->SetActive(online);
    if (!online) return;
    if (cellParent)
        for (SceneObject* child : cellParent->children()) child->SetActive(false);
    if (JsonRequest* client = JsonRequest::Instance()) client->RequestRankingList_N_MyRanking(gameLevel);
}

void ResultRankingPopup::SetCellData(const ResScoreInfoList& dataList, int) {
    if (!dataList.hasRankingList) {
        Debug::Log("rankingList null");
        return;
    }
    // An answer with a list brings back the network view even if the error was showing.
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(false);
    if (goNetworkView) goNetworkView->SetActive(true);
    const int rank = dataList.myRanking;
    const auto n = static_cast<int64_t>(dataList.rankingList.size());
    // These steps prepare the rank to compare with, and their order matters. Being last in the
    // list, or having no earlier rank, makes the previous rank equal to the new one, so no rise is
    // shown. A rank of 0 clears it.
    if (rank == n) SetPrevRank(static_cast<int>(n));
    if (PrevRank() == 0) SetPrevRank(rank);
    if (rank == 0) SetPrevRank(0);
    Window w = RankWindow(rank, n);

    DataManager* data = DataManager::Instance();
    MainGameManager* mgm = MainGameManager::Instance();
    ResScoreInfo own;
    own.gameLevel = m_gameLevel;
    own.gameRank = rank;
    // The player's own cell carries the stored best of the mode, not the score of the game just
    // played.
    own.gameScore = !data              ? 0
                    : m_gameLevel == 1 ? data->GetBestScore_Infinite()
                                       : data->GetBestScore_TimeAttack();
    if (mgm && mgm->m_UserInfo) {
        own.nickName = mgm->m_UserInfo->nickName;
        own.nationCode = mgm->m_UserInfo->nationCode;
    }
    // The old rank has to be read before the next line replaces it with the new one, which the
    // next result is compared with.
    const int64_t p = PrevRank();
    SetPrevRank(rank);
    if (m_MyRankCell) {
        m_MyRankCell->SetUI(own, true);
        // The emphasis cell is filled now but stays hidden until RePositionMyRankEffectCell has
        // put it in place.
        m_MyRankCell->gameObject()->SetActive(false);
    }
    // From 12 to 8 is a rise, as 12 - 4 is 8; from 11 to 8 is not. The rise adds up to three rows
    // at the bottom, so rank 8 of 100 shows 5 to 16 instead of 5 to 13.
    const bool rise = rank > 0 && p - 4 >= rank;
    if (rise) w.last = std::min(w.last + 3, n - 1);

    for (auto& c : m_rankingList)
        if (c) Destroy(c.get());
    m_rankingList.clear();
    Ref<SceneObject> mine;
    std::string myNick = data ? data->GetUserInfo().nickName : std::string();
    if (cellParent && m_tempRankCell) {
        for (int64_t i = w.first; i <= w.last; ++i) {
            const ResScoreInfo& entry = dataList.rankingList[static_cast<size_t>(i)];
            SceneObject* cell = Instantiate(*m_tempRankCell, cellParent.get());
            m_rankingList.emplace_back(cell);
            cell->SetActive(true);
            bool isMine = RankingCells::IsMine(entry, rank, myNick);
            if (auto* row = cell->GetComponent<ResultRankCell>()) row->SetUI(entry, isMine);
            if (isMine) mine = cell;
        }
    }
    bool newBest = mgm && mgm->isCheckNewBestScore;
    if (newBest) PlayFx(FX::fx_jelly_newrecord);
    // When the window holds no row of the player's, the emphasis cell stays hidden.
    if (!mine) return;
    if (rise)
        StartRoutine("coroutineRise", coroutineRise(mine));
    else if (newBest)
        StartRoutine("WaitRePosition", WaitRePosition(mine));
}

Routine ResultRankingPopup::WaitRePosition(Ref<SceneObject> myCell) {
    co_await WaitSeconds(0.25);
    // The row is checked after the wait, because another SetCellData call destroys the rows it
    // replaces.
    if (myCell) RePositionMyRankEffectCell(myCell.get());
}

Routine ResultRankingPopup::coroutineRise(Ref<SceneObject> myCell) {
    riseRunning_ = true;
    auto* rect = cellParent ? cellParent->GetComponent<RectTransform>() : nullptr;
    Vec2 noted = rect ? rect->sizeDelta : Vec2{};
    if (m_MyRankCell) m_MyRankCell->gameObject()->SetActive(false);
    co_await WaitSeconds(0.1);
    if (rect) {
        rect->sizeDelta = {noted.x, 1100};
        co_await WaitSeconds(0.2);
        // With a noted height of 690 the list shrinks from 1100 in eleven steps to 660.
        // Overshooting like this is why the noted size is put back after the loop. A noted height
        // of 1100 or more skips the loop.
        while (rect->sizeDelta.y > noted.y) {
            rect->sizeDelta.y -= 40;
            co_await WaitSeconds(0.01);
        }
        rect->sizeDelta = noted;
    }
    co_await WaitSeconds(0.25);
    riseRunning_ = false;
    if (myCell) RePositionMyRankEffectCell(myCell.get());
}

void ResultRankingPopup::RePositionMyRankEffectCell(SceneObject* goMyRankCell) {
    if (!m_MyRankCell || !goMyRankCell) return;
    SceneObject* effect = m_MyRankCell->gameObject();
    // A rectangle's local position is its offset from its anchors, so the row's place goes through
    // the canvas: its pivot there, then in the emphasis cell's parent, from the parent's centre.
    // Undrawn frames (headless runs) lay nothing out: place the rows before reading one.
    if (cellParent) LayoutRebuilder::Rebuild(*cellParent);
    auto* row = goMyRankCell->GetComponent<RectTransform>();
    auto* rect = effect->GetComponent<RectTransform>();
    auto* parent = effect->parent() ? effect->parent()->GetComponent<RectTransform>() : nullptr;
    if (row && rect && parent) {
        // The row's pivot point is expressed in the parent's coordinates. With the anchors at the
        // parent's centre, the position below is an offset from there: in an area from 0 to 600, a
        // pivot at 400 gives 100. The row's pivot and size are copied too, so that both rectangles
        // cover the same place.
        Vec2 pivot = parent->localToCanvas().Inverse().Apply(row->localToCanvas().Apply({0, 0}));
        Rect area = parent->rect();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->pivot = row->pivot;
        rect->SetSize(row->size());
        rect->SetAnchoredPosition(
            {pivot.x - (area.x + area.width * 0.5f), pivot.y - (area.y + area.height * 0.5f)});
    }
    effect->SetActive(true);
    PlayFx(FX::fx_ranking);
}

void ResultRankingPopup::ShowNetworkError() {
    if (goNetworkView) goNetworkView->SetActive(false);
    if (m_goErrorNetwork) m_goErrorNetwork->SetActive(true);
}

void ResultRankingPopup::OnClickBtnNext() {
    // The routines stop before the rows they work on are destroyed. A stopped coroutineRise cannot
    // reset its flag, so that is done here.
    StopAllRoutines();
    riseRunning_ = false;
    for (auto& c : m_rankingList)
        if (c) Destroy(c.get());
    m_rankingList.clear();
    OnClose();
    if (auto* mgm = MainGameManager::Instance()) mgm->MoveLobby();
}
