#include "game/play/InGamePopup.h"

#include "game/play/JellyBody.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "game/records/DataManager.h"
#include "platform/core/FindObjects.h"
#include "platform/storage/PlayerPrefs.h"

using namespace platform;

// Infinite board -------------------------------------------------------------------------------

InfiniteModeSaveData InGamePopup::CurrentBoard(bool restingOnly) const {
    InfiniteModeSaveData save;
    save.m_save_goDropTargetJelly = m_goDropTargetJelly;
    save.m_save_listNextDropJelly = listNextDropJelly;
    for (auto& r : listDropJellyClone) {
        ObjectMerge* j = r ? r->GetComponent<ObjectMerge>() : nullptr;
        if (!restingOnly || (j && j->isMoveEnd)) save.m_save_listDropJellyClone.push_back(r);
    }
    return save;
}

void InGamePopup::SaveInfiniteData() {
    if (DataManager* data = DataManager::Instance()) data->SaveInfiniteSaveData(CurrentBoard());
}

void InGamePopup::LoadInfiniteData() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    auto list = data->GetInfiniteSaveDataPref();
    if (!list || list->empty()) return;
    const InfiniteModeSaveDataPref& pref = list->front();
    for (auto& q : listNextDropJelly)
        if (q) Destroy(q.get());
    listNextDropJelly.clear();
    for (int level : pref.listNextJelly) AddNexyDropJellyList(level - 1);
    const auto& templates = StandardList();
    for (const InfiniteModeJellyData& j : pref.listJellyData) {
        int index = j.iLevel - 1;
        if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[index] || !m_tmDropsClones)
            continue;
        SceneObject* jelly = Instantiate(*templates[index], m_tmDropsClones.get());
        jelly->SetPosition({j.vecSavePos_X, j.vecSavePos_Y, j.vecSavePos_Z});
        jelly->localEulerAngles = {j.vecLocalEulerAngles_X, j.vecLocalEulerAngles_Y, j.vecLocalEulerAngles_Z};
        JellyBody::SetBodyType(*jelly, BodyType::Dynamic);
        jelly->SetActive(true);
        listDropJellyClone.emplace_back(jelly);
        if (ObjectMerge* om = jelly->GetComponent<ObjectMerge>()) {
            om->isMoveEnd = true;
            om->isDropStarted = true;
        }
    }
}

// After each rest: a kill at any moment loses at most the drop since, and the store never holds
// a board without the points it scored. It comes too often to wait for the disk each time; a
// power loss may take the last one, and pausing, leaving and game over write durably after it.
void InGamePopup::SaveInfiniteProgress() {
    MainGameManager* mgm = MainGameManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!mgm || !data || !InInfiniteGame() || mgm->isGameDecided || listNextDropJelly.empty()) return;
    // A jelly still falling is left out: restored as resting in mid-air it would start a
    // game-over check on its way down through the end zone.
    PlayerPrefs::AtomicallySyncedLater([&] {
        SavePokeCount();
        data->SaveInfiniteSaveData(CurrentBoard(true));
        mgm->CountInfiniteScore(*data);
    });
}

void InGamePopup::InGameInfiniteSave() {
    SavePokeCount();
    SaveInfiniteData();
}

void InGamePopup::SetObjectDropAfterInfiniteModeSave() {
    Invoke("InvokeSaveInfiniteMode", 1.5f, [this] { InvokeSaveInfiniteMode(); });
}

void InGamePopup::InvokeSaveInfiniteMode() {
    if (InInfiniteGame())
        if (auto* mgm = MainGameManager::Instance()) mgm->SaveInfiniteModeSave();
}

void InGamePopup::CancelInvokeSaveInfiniteMode() { CancelInvoke("InvokeSaveInfiniteMode"); }

// Closing or pausing during an Infinite game keeps the board for the next start.
void InGamePopup::OnApplicationPause(bool paused) {
    if (paused) KeepInfiniteBoard();
}

void InGamePopup::OnApplicationQuit() { KeepInfiniteBoard(); }

// The managers hear of quitting before this panel and read as gone from then on, so they are
// looked up in the scene. Once a game over has given the board up, or past the result, another
// panel than the exit question stands over the play screen and nothing is kept.
void InGamePopup::KeepInfiniteBoard() {
    auto* mgm = FindObjectOfType<MainGameManager>();
    auto* data = FindObjectOfType<DataManager>();
    auto* ui = FindObjectOfType<MainGameUIManager>();
    if (!mgm || !data || mgm->m_eGameType != E_GameType::E_INTINITE || listNextDropJelly.empty()) return;
    if (ui && ui->IsShowNotIngamePopup() && !ui->isExitPopupShow) return;
    PlayerPrefs::Atomically([&] {
        data->SetInfinitePokeCount(m_i_pokeCount);
        data->SaveInfiniteSaveData(CurrentBoard());
        mgm->CountInfiniteScore(*data);
    });
}
