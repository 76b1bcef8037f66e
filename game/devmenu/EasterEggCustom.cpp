/*
 * Builds the developer menu's buttons and carries out their effects on the running game, the local
 * records and the ranking service. SetEasterEggButtons pairs each label with a lambda, and those
 * that reset or delete records go through a confirm button. ResetBoard and DataClearNQuit both ask
 * RegisteredIdentity for a registered player before they send anything. DataClearNQuit then leaves
 * quitting to WaitRequestsThenQuit, which gives the requests time to finish.
 */
#include "game/devmenu/EasterEggCustom.h"

#include <optional>
#include <string>

#include "game/play/MainGameManager.h"
#include "game/ranking/JsonRequest.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Debug.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PlayerPrefs.h"

using namespace platform;

namespace Brimwell::EasterEgg {
namespace {

constexpr double kQuitWaitSeconds = 15;  // longest wait for the developer service's answers

struct Identity {
    CreateNickNameInfo info;
    std::string secret;
};

// The nickname the ranking service registered, with its secret; none before one was made.
std::optional<Identity> RegisteredIdentity() {
    // Both the completed flag and a non-empty secret are required; lacking either, the callers get
    // nothing and skip the service.
    DataManager* data = DataManager::Instance();
    if (!data || !data->GetCreateUserInfoComplete()) return std::nullopt;
    std::string secret = data->GetRankingSecret();
    if (secret.empty()) return std::nullopt;
    return Identity{data->GetUserInfo(), secret};
}

}  // namespace

void EasterEggCustom::Start() {
    if (!DeveloperMode::enabled()) owner().SetActive(false);
}

void EasterEggCustom::SetEasterEggButtons() {
    AddConfirmButton("DataClearNQuit", "Delete every stored record and quit?", [this] { DataClearNQuit(); });
    AddButton("GameOver", [this] {
        if (MainGameManager* m = MainGameManager::Instance()) m->GameOver(true);
        HideEasterEggButton();
    });
    AddButton("Classic_LevelClear", [this] {
        if (MainGameManager* m = MainGameManager::Instance()) m->NextLevelPlay();
        HideEasterEggButton();
    });
    // Unlike the other unconfirmed buttons, this one does not hide the menu's buttons: it reads
    // the level back and shows it as a message.
    AddButton("JellyLevel Up", [this] {
        MainGameManager* m = MainGameManager::Instance();
        if (!m) return;
        m->SetLastJellyLevelUp();
        AddMessage("JellyLevel " + std::to_string(m->GetLastJellyLevel()), MsgType::Normal);
    });
    AddButton("AllModeOpen", [this] {
        if (MainGameManager* m = MainGameManager::Instance()) m->bForceAllMode = true;
        HideEasterEggButton();
    });
    // Goes further than hiding the buttons: it switches off the owner object itself, as Start does
    // when developer mode is off.
    AddButton("BGM_OFF, CHEAT OFF", [this] {
        if (EffectManager* e = EffectManager::Instance()) e->BgmStop();
        HideEasterEggButton();
        owner().SetActive(false);
    });
    AddConfirmButton("TimeAttackScore 0", "Set the Time Attack best and rank to 0?",
                     [this] { ResetBoard(0); });
    AddConfirmButton("InfiniteScore 0", "Set the Infinite best and rank to 0?", [this] { ResetBoard(1); });
}

// Level 0 is Time Attack and any other value is treated as Infinite; the menu passes 0 and 1.
// Without a registered identity only the request is skipped, and the local best and rank are still
// set to 0.
void EasterEggCustom::ResetBoard(int gameLevel) {
    if (RegisteredIdentity())
        if (JsonRequest* ranking = JsonRequest::Instance()) ranking->RequestServerRankingClear(gameLevel);
    DataManager* data = DataManager::Instance();
    if (!data) return;
    if (gameLevel == 0) {
        data->SetBestScore_TimeAttack(0);
        data->SetPrevRank_TimeAttack(0);
    } else {
        data->SetBestScore_Infinite(0);
        data->SetPrevRank_Infinite(0);
    }
    AddWarningMessage(gameLevel == 0 ? "TimeAttack score 0" : "Infinite score 0");
}

void EasterEggCustom::DataClearNQuit() {
    // Read before the store is emptied: the scores go out under the identity the service knows.
    std::optional<Identity> who = RegisteredIdentity();
    // The deletion is saved at once and not left to the quit, which may come up to 15 seconds
    // later.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Debug::LogWarning("Developer menu: every stored record deleted");
    if (who)
        if (JsonRequest* ranking = JsonRequest::Instance()) {
            // Both requests use the copies held in who, since the stored records were deleted
            // above.
            ranking->RequestDeveloperScore(who->info, who->secret, Random::Range(1, 1000), 0);
            ranking->RequestDeveloperScore(who->info, who->secret, Random::Range(1, 1000), 1);
        }
    HideEasterEggButton();
    StartRoutine("WaitRequestsThenQuit", WaitRequestsThenQuit());
}

Routine EasterEggCustom::WaitRequestsThenQuit() {
    // The deadline is fixed once, before the wait: started at 100 seconds, it gives up at 115 even
    // if requests are still pending.
    double until = Engine::Get().unscaledTime() + kQuitWaitSeconds;
    co_await WaitUntil([until] {
        // The singleton is looked up anew on each test and not held across the wait; if there is
        // none, nothing is left to wait for and the quit goes ahead.
        JsonRequest* ranking = JsonRequest::CheckInstance() ? JsonRequest::Instance() : nullptr;
        return !ranking || ranking->developerRequestsInFlight() == 0 || Engine::Get().unscaledTime() >= until;
    });
    Engine::Get().RequestQuit();
}

}  // namespace Brimwell::EasterEgg
