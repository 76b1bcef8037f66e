#pragma once
#include <optional>
#include <string>
#include <vector>

#include "brimwell/Utility/Singleton.h"
#include "game/play/GameTypes.h"
#include "game/play/LevelTables.h"
#include "game/play/ObjectType.h"
#include "game/ranking/CreateNickNameInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class InGamePopup;
class DataManager;
class ObjectMerge;
class MainLobby;

// The game controller of the play scene: tables, the three modes, score, stage clears, game
// over, best and last scores, the way back to the lobby and the exit question.
class MainGameManager : public Brimwell::Utility::Singleton<MainGameManager> {
    JB_COMPONENT(MainGameManager)
public:
    template <class T>
    using R = platform::Ref<T>;

    E_GameType m_eGameType = E_GameType::E_CLASSIC;
    R<InGamePopup> ingamePopup;
    int lastJellyLevel = 0;
    int m_gamelevel = 1;
    int curGameScore = 0;
    R<platform::SceneObject> imgBgMain;  // carries the background SpriteRenderer
    R<platform::SceneObject> bgBonus;
    std::string createJson_1, createJson_2, createJson_3, stageClearJson;  // table texts
    R<platform::SceneObject> m_imgFade;
    R<platform::SceneObject> m_goInfoPopup;  // template
    std::vector<JsonDataLevelGroup> listCreateJsonLevelGroup;
    std::string createJson_TimeAttack;
    JsonDataLevelGroup TimeAttackCreateJsonLevelGroup;
    std::string createJson_Infinite;
    JsonDataLevelGroup InfiniteCreateJsonLevelGroup;
    R<platform::SceneObject> m_tmEndLine;
    R<platform::SceneObject> goEffectGroup;
    bool isMessageFuncStop = false;
    float m_fGameEndDelay = 2;
    std::vector<float> m_ListJellySpeed;
    std::vector<LevelClearData> m_listLevelClearData;
    R<platform::SceneObject> m_goEffectResultJelly;   // template
    R<platform::SceneObject> m_goMerge_BarrelEffect;  // template
    R<platform::SceneObject> m_goMerge_BubbleEffect;  // template
    bool isCheckNewBestScore = false;
    int m_iTimeAttackTime = 120;
    R<platform::Text> m_txt_TimeUp_Number;
    bool isLevelClear_FlowStar_Classic = false;
    // The game is won (stage cleared) or lost: it takes no more points, drops or exit question
    // until the next start.
    bool isGameDecided = false;
    bool isCurInternetConnectOn = false;
    // The ranking identity the requests use; empty until the service has given a nickname.
    std::optional<CreateNickNameInfo> m_UserInfo;
    bool bForceAllMode = false;
    bool isForcePastelJellyMode = false;
    int iInfiniteModeEntranceLevel = 5;
    bool isTestGame = false;
    int iTestGameLevel = 1;
    int selectMapNum = 0;

    void Start() override;

    // Modes.
    void GameStart();
    void GameStart_TimeAttack();
    void GameStart_Infinite();
    void SetNormalModeGame();
    void SetInfiniteModeGame();

    // Play.
    void AddPoint(int points);
    int GetCurGameScore() const { return curGameScore; }
    int GetLastJellyLevel() const { return lastJellyLevel; }
    void SetLastJellyLevel(int level, int count);
    void SetLastJellyLevelUp();
    const LevelClearData& GetCurClearData();
    bool CheckLevelClear(int = 0, int = 0, int = 0);
    void JellyMoveEnd();
    void CreateMergeJelly(ObjectMerge* previous, ObjectMerge* created);
    void RemoveIngameListDropJellyClone(ObjectMerge* jelly);
    void InGameDropAreaOff();
    void ShowEndLine() {}
    void SetBarrelDestroyAdd(int amount);
    void DestroyObstacleEvent(platform::SceneObject* barrel);
    void WaitDestroyGameObject(platform::SceneObject* o, float delay);
    const JsonDataLevelGroup* TableAt(int index) const;

    // Stage and game end.
    void NextLevelPlay();
    void ResetGamelevel();
    void GameOver(bool isForce);
    void StartGameOverCheck(bool isForce);
    void DecideGame();
    void ShowGameOverResult();
    void ShowTimeAttackResult();
    void TestGameOver();

    // Scores.
    bool GetIsBestScore();
    bool SaveBestScore();
    void SaveLastScore();
    bool GetIsCheckNewBestScore() const { return isCheckNewBestScore; }
    void SaveInfiniteModeSave();
    // Adds to the stored Infinite total what this game scored since it was last counted, and keeps
    // the last and best scores; the board saves call it in the same store transaction.
    void CountInfiniteScore(DataManager& data);
    // The part of this Infinite game's score already in the stored total.
    int m_iInfiniteCountedScore = 0;
    void MoveLobbyN_InfiniteModeSave(bool isOnlySave);

    // Navigation.
    void MoveLobby();
    void ShowIngameExitPopup();
    void OnBackKey();
    void ShowQuitPopup();
    void ShowInfoPopup(int = 0);
    void HideInfoPopup();
    void InvokeWaitHideInfoPopupEnd();
    void WaitHideInfoPopupEnd();
    void ShowFadeImg(bool visible);
    void SetMainLobbyBestScoreEffectOff();
    MainLobby* GetMainLobbyScript();
    void UpdateLocalization();
    void SetBg(bool isBonus);
    void SetBgRandom();
    const std::vector<SpriteRef>& listBgSprite() const;

    void LoadTables();

    // Network identity.
    // Hooks the connectivity watcher to isCurInternetConnectOn; "connected" also retries the
    // nickname and sends pending bests.
    void CheckInternetOn();
    // Takes the stored user info into use once its creation is complete.
    void ResUserInfoNNextFlow();
    void RequestBestScoreTimeAttack();
    void RequestBestScoreInfinite();

private:
    platform::Routine coroutineGameOverCheck(bool isForce);
    platform::Routine coroutineGameOverFlow(bool isNewBest);
    platform::Routine WaitNextLevelFlow();
    platform::Routine WaitNextJelly();
    platform::Routine CorotineMoveLobby();
    platform::Routine CoroutineObstacleEvent(R<platform::SceneObject> barrel);
    platform::Routine WaitDestroyGameObjectFlow(R<platform::SceneObject> o, float delay);
    platform::Routine coroutineTestGameOver();
    static platform::Routine MoveOverTime(R<platform::SceneObject> o, platform::Vec3 target, float duration);
    void ShowStageLabels();
    void EnterPlayScreen();
    int StoredBestScore() const;
    LevelClearData emptyRow_;
};
