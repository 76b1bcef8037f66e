#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brimwell/Utility/Singleton.h"
#include "game/ranking/CreateNickNameInfo.h"
#include "game/records/EncryptedPrefs.h"
#include "game/records/InfiniteModeSaveData.h"

// The player's records: every value that survives a restart, written through at once to the
// persistent store (platform::PlayerPrefs). Most keys are the names of E_DATA members; the
// language, the ranking identity and its completion mark have literal keys. Flags are stored as
// 1 and 0 and read as true only for 1. Numbers read back are clamped to what the game can reach
// (logged), so no stored value can stall a mode or overflow. The saved Infinite board and the ranking
// identity are encrypted lists (see EncryptedPrefs).
class DataManager : public Brimwell::Utility::Singleton<DataManager> {
    JB_COMPONENT(DataManager)
public:
    enum class E_DATA {
        CurrentPlayLevel = 0,
        HighestPlayLevel = 1,
        BestScore = 2,
        LastScore = 3,
        ViewTutorial = 4,
        Sound = 5,
        Vibe = 6,
        Mode_Classic = 7,  // not used
        Mode_TimeAttack = 8,
        Mode_Infinite = 9,
        BestScore_TimeAttack = 10,
        BestScore_Infinite = 11,
        Mode_TimeAttackFirstOpen = 12,
        Mode_InfiniteFirstOpen = 13,
        ViewTutorial_TimeAttack = 14,
        ViewTutorial_Infinite = 15,
        Classic_Poke_Count = 16,
        Infinite_Poke_Count = 17,
        Infinite_SaveData = 18,
        Infinite_ModeRestart = 19,  // not used
        NormalScore_Infinite = 20,
        TotalScore_Infinite = 21,
        PrevRank_TimeAttack = 22,
        PrevRank_Infinite = 23,
        Localization = 24,  // not used: the language has its own key
    };
    // The store key of a member: its name as written.
    static const char* KeyName(E_DATA key);

    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kUserInfoKey = "UserInfo";
    static constexpr const char* kCreateUserInfoKey = "CreateUserInfo";
    static constexpr const char* kRankingSecretKey = "RankingSecret";
    static constexpr const char* kPendingScoreKeys[2] = {"RankingPendingScore_TimeAttack",
                                                         "RankingPendingScore_Infinite"};
    static constexpr int kLanguageNotChosen = 2;  // Brimwell::Localization::LanguageType::max
    static constexpr const char* kDefaultNickName = "Xqru3";
    static constexpr const char* kDefaultNationCode = "US";

    void Awake() override;
    // Flushes the store when the application goes to the background.
    void OnApplicationPause(bool paused) override;
    // Folds the store's write-ahead log into its file (every write is already committed); done on
    // pause and after a game ends or a stage is cleared, so the log never grows long.
    void SaveRecords();

    // Classic progress. Raising the current stage above the highest raises the highest too.
    int GetCurrentPlayLevel() const;
    void SetCurrentPlayLevel(int stage);
    int GetHigestPlayLevel() const;
    void SetHigestPlayLevel(int stage);

    // Scores.
    int GetBestScore_Classic() const;
    void SetBestScore(int score);
    int GetLastScore() const;
    void SetLastScore(int score);
    int GetBestScore_TimeAttack() const;
    void SetBestScore_TimeAttack(int score);
    int GetBestScore_Infinite() const;
    void SetBestScore_Infinite(int score);
    // The stored best of the mode MainGameManager is playing.
    int GetBestScore() const;
    int GetNormalScore_Infinite() const;
    void SetNormalScore_Infinite(int score);
    // Decimal text of an unsigned 64-bit total.
    std::string GetTotalScore_Infinite() const;
    void SetTotalScore_Infinite(uint64_t total);
    int GetPrevRank_TimeAttack() const;
    void SetPrevRank_TimeAttack(int rank);
    int GetPrevRank_Infinite() const;
    void SetPrevRank_Infinite(int rank);

    // Tutorials: reading marks the tutorial as seen; the result is whether it had been seen.
    bool GetViewTutorial();
    bool GetViewTutorial_TimeAttack();
    bool GetViewTutorial_Infinite();

    // Settings.
    bool IsSoundOn() const;
    void SetSoundOn(bool on);
    bool IsVibeOn() const;
    void SetVibeOn(bool on);
    // 0 Japanese, 1 English. On first start it comes from the system language and is applied.
    // Static: the boot scene applies it before any manager of the play scene exists.
    static int GetLanguage();
    // Switches both localization managers to the language, then stores it.
    static void SetLanguage(int language);

    // Mode flags.
    bool GetOpenGameMode_TimeAttack() const;
    void SetGameMode_TimeAttack(bool open);
    bool GetOpenGameMode_Infinite() const;
    void SetGameMode_Infinite(bool open);
    bool GetFirstOpen_TimeAttack() const;
    void SetFirstOpen_TimeAttack();
    bool GetFirstOpen_Infinite() const;
    void SetFirstOpen_Infinite();

    // Hammers.
    int GetClassicPokeCount() const;
    void SetClassicPokeCount(int count);
    int GetInfinitePokeCount() const;
    void SetInfinitePokeCount(int count);

    // The saved Infinite board: one record holding the queue's levels and the jellies in play
    // (level, world position, local rotation), each in list order. Entries without a jelly body
    // are left out.
    void SaveInfiniteSaveData(const InfiniteModeSaveData& board);
    std::optional<std::vector<InfiniteModeSaveDataPref>> GetInfiniteSaveDataPref() const;
    void SaveInfiniteSaveDataClear();

    // The ranking identity; "Xqru3" / "US" when none (or none valid) is stored.
    void SetUserInfo(const CreateNickNameInfo& info);
    CreateNickNameInfo GetUserInfo() const;
    void SetCreateUserInfoComplete();
    bool GetCreateUserInfoComplete() const;
    // The secret of the stored nickname, kept obscured like the other records; empty when none.
    void SetRankingSecret(const std::string& secret);
    std::string GetRankingSecret() const;
    // A best score per ranking board (0 Time Attack, 1 Infinite) not yet taken by the service; 0
    // when none.
    int GetPendingScore(int board) const;
    void SetPendingScore(int board, int score);

private:
    static int Get(E_DATA key, int defaultValue);
    // A stored value outside [lo, hi] is clamped into it, stored back and logged.
    static int GetInRange(E_DATA key, int defaultValue, int lo, int hi);
    static void Set(E_DATA key, int value);
    static bool GetFlag(E_DATA key);
    static void SetFlag(E_DATA key, bool value);
    static bool ReadAndMarkSeen(E_DATA key);

    EncryptedPrefs lists_{std::nullopt};
};
