/*
 * Keeps the player's records: progress, scores, options, the saved Infinite board and the ranking
 * identity. Plain values go straight to PlayerPrefs under a key name, while structured ones go
 * through `lists_`, which Awake sets up and which must therefore run before they are used. Setters
 * store what they are given; the checks sit in the getters, many of which repair a bad stored
 * value as they read it, so reading can also write. Setters do not call PlayerPrefs::Save;
 * SaveRecords does, and a pause of the application triggers it.
 */
#include "game/records/DataManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "brimwell/Localization/LocalizationManager.h"
#include "framework/localization/HCLocalizationManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/ObjectMerge.h"
#include "platform/core/Debug.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"

using platform::PlayerPrefs;

namespace {

// Indexed by the value of E_DATA, so the order here must follow the enum exactly. The texts are
// the keys in the player's store: changing one makes values saved under the old name unreachable.
constexpr std::array<const char*, 25> kKeyNames = {
    "CurrentPlayLevel",
    "HighestPlayLevel",
    "BestScore",
    "LastScore",
    "ViewTutorial",
    "Sound",
    "Vibe",
    "Mode_Classic",
    "Mode_TimeAttack",
    "Mode_Infinite",
    "BestScore_TimeAttack",
    "BestScore_Infinite",
    "Mode_TimeAttackFirstOpen",
    "Mode_InfiniteFirstOpen",
    "ViewTutorial_TimeAttack",
    "ViewTutorial_Infinite",
    "Classic_Poke_Count",
    "Infinite_Poke_Count",
    "Infinite_SaveData",
    "Infinite_ModeRestart",
    "NormalScore_Infinite",
    "TotalScore_Infinite",
    "PrevRank_TimeAttack",
    "PrevRank_Infinite",
    "Localization",
};

// Used when no count is stored. A stored 0 is a real value and stays 0.
constexpr int kDefaultPokeCount = 5;
// Limits of what the game can reach, with room for a game's gains on top without overflow.
constexpr int kMaxStage = 1000000;
constexpr int kMaxCount = 1000000000;

}  // namespace

// at() throws for a value beyond the table instead of reading past its end.
const char* DataManager::KeyName(E_DATA key) { return kKeyNames.at(static_cast<size_t>(key)); }

void DataManager::Awake() {
    Singleton::Awake();
    lists_ = EncryptedPrefs(RecordSettings::Load());
    // The store key comes from `lists_`, so this has to follow the line that builds it. Without a
    // key there is nothing to mark.
    if (std::optional<std::string> key = lists_.StoreKey(kRankingSecretKey)) PlayerPrefs::MarkSecret(*key);
}

void DataManager::OnApplicationPause(bool paused) {
    // The callback also reports resuming, when there is nothing to save.
    if (!paused) return;
    platform::Debug::Log("DataManager OnApplicationPause: saving the player records");
    SaveRecords();
}

void DataManager::SaveRecords() { PlayerPrefs::Save(); }

int DataManager::Get(E_DATA key, int defaultValue) { return PlayerPrefs::GetInt(KeyName(key), defaultValue); }

// Returns the stored value when it lies in lo ... hi, otherwise the nearest bound. A stored score
// of -3 with the range 0 ... kMaxCount reads as 0. The default passes through the same check, so
// it must lie within the range too.
int DataManager::GetInRange(E_DATA key, int defaultValue, int lo, int hi) {
    int stored = Get(key, defaultValue);
    if (stored >= lo && stored <= hi) return stored;
    int fixed = std::clamp(stored, lo, hi);
    platform::Debug::LogWarning(std::string("records: stored ") + KeyName(key) + " " +
                                std::to_string(stored) + " is out of range, using " + std::to_string(fixed));
    // Writing the corrected value back means the next read finds it in range and does not warn
    // again.
    Set(key, fixed);
    return fixed;
}

// No range check here: a value out of range is stored as it is and corrected by the next ranged
// read.
void DataManager::Set(E_DATA key, int value) { PlayerPrefs::SetInt(KeyName(key), value); }
// Exactly 1 means true; any other stored number reads as false.
bool DataManager::GetFlag(E_DATA key) { return Get(key, 0) == 1; }
void DataManager::SetFlag(E_DATA key, bool value) { Set(key, value ? 1 : 0); }

// The answer describes the state before the call, and the call itself marks the key as seen. The
// first call returns false and the following ones true, so a caller that needs the answer twice
// must keep it.
bool DataManager::ReadAndMarkSeen(E_DATA key) {
    int seen = Get(key, 0);
    Set(key, 1);
    return seen > 0;
}

int DataManager::GetCurrentPlayLevel() const { return GetInRange(E_DATA::CurrentPlayLevel, 1, 1, kMaxStage); }
void DataManager::SetCurrentPlayLevel(int stage) {
    // Keeps the highest stage at or above the current one. With a highest of 12, moving to stage
    // 15 raises it to 15, and going back to stage 3 leaves it at 12.
    if (GetHigestPlayLevel() < stage) SetHigestPlayLevel(stage);
    Set(E_DATA::CurrentPlayLevel, stage);
}
int DataManager::GetHigestPlayLevel() const { return GetInRange(E_DATA::HighestPlayLevel, 1, 1, kMaxStage); }
void DataManager::SetHigestPlayLevel(int stage) { Set(E_DATA::HighestPlayLevel, stage); }

int DataManager::GetBestScore_Classic() const { return GetInRange(E_DATA::BestScore, 0, 0, kMaxCount); }
void DataManager::SetBestScore(int score) { Set(E_DATA::BestScore, score); }
int DataManager::GetLastScore() const { return GetInRange(E_DATA::LastScore, 0, 0, kMaxCount); }
void DataManager::SetLastScore(int score) { Set(E_DATA::LastScore, score); }
int DataManager::GetBestScore_TimeAttack() const {
    return GetInRange(E_DATA::BestScore_TimeAttack, 0, 0, kMaxCount);
}
void DataManager::SetBestScore_TimeAttack(int score) { Set(E_DATA::BestScore_TimeAttack, score); }
int DataManager::GetBestScore_Infinite() const {
    return GetInRange(E_DATA::BestScore_Infinite, 0, 0, kMaxCount);
}
void DataManager::SetBestScore_Infinite(int score) { Set(E_DATA::BestScore_Infinite, score); }
int DataManager::GetBestScore() const {
    MainGameManager* game = MainGameManager::Instance();
    // Without a running game manager the Classic best is returned.
    switch (game ? game->m_eGameType : E_GameType::E_CLASSIC) {
        case E_GameType::E_TIMES_UP: return GetBestScore_TimeAttack();
        case E_GameType::E_INTINITE: return GetBestScore_Infinite();
        case E_GameType::E_CLASSIC: break;
    }
    return GetBestScore_Classic();
}

int DataManager::GetNormalScore_Infinite() const {
    return GetInRange(E_DATA::NormalScore_Infinite, 0, 0, kMaxCount);
}
void DataManager::SetNormalScore_Infinite(int score) { Set(E_DATA::NormalScore_Infinite, score); }

// The total is kept as text because it is a 64-bit number and the integer records hold an int.
std::string DataManager::GetTotalScore_Infinite() const {
    std::string stored = PlayerPrefs::GetString(KeyName(E_DATA::TotalScore_Infinite), "0");
    uint64_t total = 0;
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), total);
    // The whole text must be digits that fit 64 bits. "12x", "-5", an empty text or a number above
    // 2^64 - 1 fails and restarts the total from 0.
    if (ec == std::errc() && end == stored.data() + stored.size() && !stored.empty()) return stored;
    platform::Debug::LogWarning("records: stored TotalScore_Infinite is not a number, starting again from 0");
    PlayerPrefs::SetString(KeyName(E_DATA::TotalScore_Infinite), "0");
    return "0";
}
void DataManager::SetTotalScore_Infinite(uint64_t total) {
    PlayerPrefs::SetString(KeyName(E_DATA::TotalScore_Infinite), std::to_string(total));
}

// Ranks may use the full int range, since the service's ranks are clamped to that same limit. Just
// negative values get corrected, to 0, which means no rank.
int DataManager::GetPrevRank_TimeAttack() const {
    return GetInRange(E_DATA::PrevRank_TimeAttack, 0, 0, std::numeric_limits<int>::max());
}
void DataManager::SetPrevRank_TimeAttack(int rank) { Set(E_DATA::PrevRank_TimeAttack, rank); }
int DataManager::GetPrevRank_Infinite() const {
    return GetInRange(E_DATA::PrevRank_Infinite, 0, 0, std::numeric_limits<int>::max());
}
void DataManager::SetPrevRank_Infinite(int rank) { Set(E_DATA::PrevRank_Infinite, rank); }

// Asking whether the tutorial was seen also marks it seen, here and in the two mode variants
// below.
bool DataManager::GetViewTutorial() { return ReadAndMarkSeen(E_DATA::ViewTutorial); }
bool DataManager::GetViewTutorial_TimeAttack() { return ReadAndMarkSeen(E_DATA::ViewTutorial_TimeAttack); }
bool DataManager::GetViewTutorial_Infinite() { return ReadAndMarkSeen(E_DATA::ViewTutorial_Infinite); }

// Sound and vibration are on until the player turns them off, and any nonzero value counts as on.
bool DataManager::IsSoundOn() const { return Get(E_DATA::Sound, 1) != 0; }
void DataManager::SetSoundOn(bool on) { Set(E_DATA::Sound, on ? 1 : 0); }
bool DataManager::IsVibeOn() const { return Get(E_DATA::Vibe, 1) != 0; }
void DataManager::SetVibeOn(bool on) { Set(E_DATA::Vibe, on ? 1 : 0); }

// Returns 0 for Japanese and 1 otherwise. The first read chooses from the device language and
// stores the choice, so a later change of the device language has no effect. An unknown stored
// number is chosen again in the same way.
int DataManager::GetLanguage() {
    int stored = PlayerPrefs::GetInt(kLanguageKey, kLanguageNotChosen);
    if (stored == 0 || stored == 1) return stored;
    if (stored != kLanguageNotChosen)
        platform::Debug::LogWarning("records: stored Language " + std::to_string(stored) +
                                    " is unknown, choosing it again");
    int language = platform::Device::systemLanguage() == platform::SystemLanguage::Japanese ? 0 : 1;
    SetLanguage(language);
    return language;
}

// The number is cast to LanguageType unchecked, so the caller must pass a valid one. GetLanguage
// accepts 0 and 1 back.
void DataManager::SetLanguage(int language) {
    std::string code =
        Brimwell::Localization::LanguageTypeName(static_cast<Brimwell::Localization::LanguageType>(language));
    // Either manager may be absent at this point; the choice is stored regardless.
    if (auto* game = Brimwell::Localization::LocalizationManager::Instance()) game->SetLanguage(code);
    if (auto* framework = HALCY::Common::HCLocalizationManager::Instance()) framework->SetLanguage(code);
    PlayerPrefs::SetInt(kLanguageKey, language);
}

bool DataManager::GetOpenGameMode_TimeAttack() const { return GetFlag(E_DATA::Mode_TimeAttack); }
void DataManager::SetGameMode_TimeAttack(bool open) { SetFlag(E_DATA::Mode_TimeAttack, open); }
bool DataManager::GetOpenGameMode_Infinite() const { return GetFlag(E_DATA::Mode_Infinite); }
void DataManager::SetGameMode_Infinite(bool open) { SetFlag(E_DATA::Mode_Infinite, open); }
bool DataManager::GetFirstOpen_TimeAttack() const { return GetFlag(E_DATA::Mode_TimeAttackFirstOpen); }
// A one-way mark: it takes no argument and can just be set, like its Infinite counterpart.
void DataManager::SetFirstOpen_TimeAttack() { SetFlag(E_DATA::Mode_TimeAttackFirstOpen, true); }
bool DataManager::GetFirstOpen_Infinite() const { return GetFlag(E_DATA::Mode_InfiniteFirstOpen); }
void DataManager::SetFirstOpen_Infinite() { SetFlag(E_DATA::Mode_InfiniteFirstOpen, true); }

int DataManager::GetClassicPokeCount() const {
    return GetInRange(E_DATA::Classic_Poke_Count, kDefaultPokeCount, 0, kMaxCount);
}
void DataManager::SetClassicPokeCount(int count) { Set(E_DATA::Classic_Poke_Count, count); }
int DataManager::GetInfinitePokeCount() const {
    return GetInRange(E_DATA::Infinite_Poke_Count, kDefaultPokeCount, 0, kMaxCount);
}
void DataManager::SetInfinitePokeCount(int count) { Set(E_DATA::Infinite_Poke_Count, count); }

namespace {
// Null for an empty reference as well as for an object without the component, so callers need one
// test. The pointer belongs to the object and must not be kept beyond it.
const ObjectMerge* JellyOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->GetComponent<ObjectMerge>() : nullptr;
}
}  // namespace

// Queued jellies have no place on the board yet, so just their levels are saved, in queue order.
// Those in play also get position and angles. Entries without an ObjectMerge are left out.
void DataManager::SaveInfiniteSaveData(const InfiniteModeSaveData& board) {
    InfiniteModeSaveDataPref pref;
    for (auto& queued : board.m_save_listNextDropJelly)
        if (const ObjectMerge* jelly = JellyOf(queued)) pref.listNextJelly.push_back(jelly->level());
    for (auto& inPlay : board.m_save_listDropJellyClone) {
        const ObjectMerge* jelly = JellyOf(inPlay);
        if (!jelly) continue;
        platform::Vec3 at = inPlay->position();
        platform::Vec3 angles = inPlay->localEulerAngles;
        pref.listJellyData.push_back({jelly->level(), at.x, at.y, at.z, angles.x, angles.y, angles.z});
    }
    // The store takes lists, so the board is wrapped as a list of one. It replaces the board saved
    // before.
    lists_.SetList(KeyName(E_DATA::Infinite_SaveData),
                   std::vector<InfiniteModeSaveDataPref>{std::move(pref)});
}

// Callers must handle two kinds of "no board": no result at all, and an empty list, which is what
// clearing leaves behind.
std::optional<std::vector<InfiniteModeSaveDataPref>> DataManager::GetInfiniteSaveDataPref() const {
    return lists_.GetList<InfiniteModeSaveDataPref>(KeyName(E_DATA::Infinite_SaveData));
}

void DataManager::SaveInfiniteSaveDataClear() {
    // When no list can be read, nothing is written, so clearing does not create an entry.
    if (auto list = GetInfiniteSaveDataPref()) {
        list->clear();
        lists_.SetList(KeyName(E_DATA::Infinite_SaveData), *list);
    }
}

void DataManager::SetUserInfo(const CreateNickNameInfo& info) { lists_.SetData(kUserInfoKey, info); }

CreateNickNameInfo DataManager::GetUserInfo() const {
    CreateNickNameInfo info = lists_.GetData<CreateNickNameInfo>(kUserInfoKey).value_or(CreateNickNameInfo{});
    // An empty nickname replaces the nation code as well, so the two defaults come together. They
    // are returned but not stored.
    if (info.nickName.empty()) info = {kDefaultNickName, kDefaultNationCode};
    return info;
}

void DataManager::SetCreateUserInfoComplete() { PlayerPrefs::SetInt(kCreateUserInfoKey, 1); }
// Tells a created identity from the default one, which GetUserInfo returns without any sign that
// it is a default.
bool DataManager::GetCreateUserInfoComplete() const {
    return PlayerPrefs::GetInt(kCreateUserInfoKey, 0) == 1;
}

void DataManager::SetRankingSecret(const std::string& secret) {
    lists_.SetData(kRankingSecretKey, RankingSecret{secret});
}
// An empty text means that no secret is stored.
std::string DataManager::GetRankingSecret() const {
    return lists_.GetData<RankingSecret>(kRankingSecretKey).value_or(RankingSecret{}).secret;
}

int DataManager::GetPendingScore(int board) const {
    // The board is an index into the two pending keys, 0 or 1, so anything else must stop here. It
    // reads as 0, the same as nothing pending.
    if (board < 0 || board > 1) return 0;
    return std::max(0, PlayerPrefs::GetInt(kPendingScoreKeys[board], 0));
}
// Replaces whatever was pending, even a higher score, so keeping the highest is up to the caller.
// Passing 0 or less deletes the key, which is how a pending score is cleared.
void DataManager::SetPendingScore(int board, int score) {
    if (board < 0 || board > 1) return;
    if (score > 0)
        PlayerPrefs::SetInt(kPendingScoreKeys[board], score);
    else
        PlayerPrefs::DeleteKey(kPendingScoreKeys[board]);
}
