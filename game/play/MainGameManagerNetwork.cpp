/*
 * Connects the game controller to the connectivity watcher and the ranking client. Going online
 * raises isCurInternetConnectOn and has the client settle its identity and send pending scores;
 * going offline only lowers the flag. The score requests read the stored bests from DataManager,
 * not the running score. Singletons are looked up at each use, and a step whose object is absent
 * is skipped.
 */
#include "brimwell/Utility/InternetConnection.h"
#include "game/play/MainGameManager.h"
#include "game/ranking/JsonRequest.h"
#include "game/records/DataManager.h"
#include "platform/core/Debug.h"

using platform::Debug;

void MainGameManager::CheckInternetOn() {
    auto* watcher = Brimwell::Utility::InternetConnection::Instance();
    if (!watcher) return;
    // Installed before SetCallbacks, whose immediate first report can then already rely on it. The
    // Ref is tested on each call, so an empty one counts as unreachable.
    if (JsonRequest* client = JsonRequest::Instance())
        Brimwell::Utility::InternetConnection::SetReachabilityTest(
            [client = platform::Ref<JsonRequest>(client)] { return client && client->Reachable(); });
    // Installing them reports the current state at once, so an online start is heard.
    watcher->SetCallbacks(
        [] {
            Debug::Log("Check Network On");
            if (MainGameManager* mgm = MainGameManager::Instance()) mgm->isCurInternetConnectOn = true;
            if (JsonRequest* client = JsonRequest::Instance()) {
                // Identity comes before the two sends. 0 and 1 are the numbers
                // RequestBestScoreTimeAttack and RequestBestScoreInfinite pass.
                client->EnsureIdentity();
                client->SendPendingScore(0);
                client->SendPendingScore(1);
            }
        },
        [] {
            Debug::Log("Check Network False");
            if (MainGameManager* mgm = MainGameManager::Instance()) mgm->isCurInternetConnectOn = false;
        });
}

void MainGameManager::ResUserInfoNNextFlow() {
    DataManager* data = DataManager::Instance();
    // Only a nickname the service gave is used: nothing is posted under the stored default.
    if (data && data->GetCreateUserInfoComplete() && !data->GetUserInfo().nickName.empty())
        m_UserInfo = data->GetUserInfo();
    else
        m_UserInfo.reset();
}

void MainGameManager::RequestBestScoreTimeAttack() {
    DataManager* data = DataManager::Instance();
    JsonRequest* client = JsonRequest::Instance();
    if (data && client) client->RequestNewScore(data->GetBestScore_TimeAttack(), 0);
}

void MainGameManager::RequestBestScoreInfinite() {
    DataManager* data = DataManager::Instance();
    JsonRequest* client = JsonRequest::Instance();
    if (data && client) client->RequestNewScore(data->GetBestScore_Infinite(), 1);
}
