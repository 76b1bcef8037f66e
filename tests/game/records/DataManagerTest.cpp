/*
 * Checks how the player's records reach the stored preferences and come back. Through DataManager,
 * plain numbers and flags go under readable keys, while the ranking identity and the saved
 * Infinite board pass through EncryptedPrefs under derived keys. The tests work from both ends:
 * they write through a setter and look at PlayerPrefs, or plant a value there and read it through
 * a getter, so side effects of reading show too. SetUp opens a store in a new folder before it
 * fetches the manager, and collects logged errors, which is how damage is told from mere absence.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brimwell/Localization/LocalizationManager.h"
#include "framework/localization/HCLocalizationManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/ObjectMerge.h"
#include "game/records/DataManager.h"
#include "game/records/EncryptedPrefs.h"
#include "platform/core/Debug.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;
using E_DATA = DataManager::E_DATA;

namespace {

// A data manager over a store in a fresh temporary folder, with logged errors collected.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is opened before the manager is fetched. The mode is asserted because a later
        // test looks at the files of the store.
        ASSERT_EQ(PlayerPrefs::Open(dir_.path().string()), StoreMode::File);
        listener_ = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
        data = DataManager::Instance();
        ASSERT_NE(data, nullptr);
    }
    // The listener holds this fixture's address, so it has to be gone before the fixture is
    // destroyed.
    void TearDown() override { Debug::RemoveMessageListener(listener_); }

    // Declared before the harness and therefore destroyed after it, so the folder still exists
    // while the harness shuts down.
    testing_support::TempFolder dir_;
    testing_support::Harness h;
    DataManager* data = nullptr;
    std::vector<std::string> errors;
    int listener_ = 0;
};

}  // namespace

// Numbers and names are written out by hand, so reordering or renaming a member fails here. Values
// are stored under the name: with a renamed key, an existing record would read as its default.
TEST(DataManagerKeys, EveryMemberHasItsValueAndItsNameAsKey) {
    struct Row {
        E_DATA member;
        int value;
        const char* key;
    } rows[] = {
        {E_DATA::CurrentPlayLevel, 0, "CurrentPlayLevel"},
        {E_DATA::HighestPlayLevel, 1, "HighestPlayLevel"},
        {E_DATA::BestScore, 2, "BestScore"},
        {E_DATA::LastScore, 3, "LastScore"},
        {E_DATA::ViewTutorial, 4, "ViewTutorial"},
        {E_DATA::Sound, 5, "Sound"},
        {E_DATA::Vibe, 6, "Vibe"},
        {E_DATA::Mode_Classic, 7, "Mode_Classic"},
        {E_DATA::Mode_TimeAttack, 8, "Mode_TimeAttack"},
        {E_DATA::Mode_Infinite, 9, "Mode_Infinite"},
        {E_DATA::BestScore_TimeAttack, 10, "BestScore_TimeAttack"},
        {E_DATA::BestScore_Infinite, 11, "BestScore_Infinite"},
        {E_DATA::Mode_TimeAttackFirstOpen, 12, "Mode_TimeAttackFirstOpen"},
        {E_DATA::Mode_InfiniteFirstOpen, 13, "Mode_InfiniteFirstOpen"},
        {E_DATA::ViewTutorial_TimeAttack, 14, "ViewTutorial_TimeAttack"},
        {E_DATA::ViewTutorial_Infinite, 15, "ViewTutorial_Infinite"},
        {E_DATA::Classic_Poke_Count, 16, "Classic_Poke_Count"},
        {E_DATA::Infinite_Poke_Count, 17, "Infinite_Poke_Count"},
        {E_DATA::Infinite_SaveData, 18, "Infinite_SaveData"},
        {E_DATA::Infinite_ModeRestart, 19, "Infinite_ModeRestart"},
        {E_DATA::NormalScore_Infinite, 20, "NormalScore_Infinite"},
        {E_DATA::TotalScore_Infinite, 21, "TotalScore_Infinite"},
        {E_DATA::PrevRank_TimeAttack, 22, "PrevRank_TimeAttack"},
        {E_DATA::PrevRank_Infinite, 23, "PrevRank_Infinite"},
        {E_DATA::Localization, 24, "Localization"},
    };
    for (auto& r : rows) {
        EXPECT_EQ(static_cast<int>(r.member), r.value) << r.key;
        EXPECT_STREQ(DataManager::KeyName(r.member), r.key);
    }
}

// For each key: read the default, check that reading stored nothing, then write through the setter
// and look at both the raw store and the getter. The HighestPlayLevel row has to stay before
// CurrentPlayLevel, since setting the current stage to 7 also raises the highest, whose default of
// 1 could then no longer be read.
TEST_F(DataManagerTest, EveryIntegerKeyHasItsDefaultAndIsStoredUnderItsName) {
    using Get = std::function<int(DataManager&)>;
    using Set = std::function<void(DataManager&, int)>;
    struct Row {
        const char* key;
        int defaultValue;
        Get get;
        Set set;
    } rows[] = {
        {"HighestPlayLevel", 1, &DataManager::GetHigestPlayLevel, &DataManager::SetHigestPlayLevel},
        {"CurrentPlayLevel", 1, &DataManager::GetCurrentPlayLevel, &DataManager::SetCurrentPlayLevel},
        {"BestScore", 0, &DataManager::GetBestScore_Classic, &DataManager::SetBestScore},
        {"LastScore", 0, &DataManager::GetLastScore, &DataManager::SetLastScore},
        {"BestScore_TimeAttack", 0, &DataManager::GetBestScore_TimeAttack,
         &DataManager::SetBestScore_TimeAttack},
        {"BestScore_Infinite", 0, &DataManager::GetBestScore_Infinite, &DataManager::SetBestScore_Infinite},
        {"Classic_Poke_Count", 5, &DataManager::GetClassicPokeCount, &DataManager::SetClassicPokeCount},
        {"Infinite_Poke_Count", 5, &DataManager::GetInfinitePokeCount, &DataManager::SetInfinitePokeCount},
        {"NormalScore_Infinite", 0, &DataManager::GetNormalScore_Infinite,
         &DataManager::SetNormalScore_Infinite},
        {"PrevRank_TimeAttack", 0, &DataManager::GetPrevRank_TimeAttack,
         &DataManager::SetPrevRank_TimeAttack},
        {"PrevRank_Infinite", 0, &DataManager::GetPrevRank_Infinite, &DataManager::SetPrevRank_Infinite},
        {"Sound", 1, [](DataManager& d) { return d.IsSoundOn() ? 1 : 0; },
         [](DataManager& d, int v) { d.SetSoundOn(v != 0); }},
        {"Vibe", 1, [](DataManager& d) { return d.IsVibeOn() ? 1 : 0; },
         [](DataManager& d, int v) { d.SetVibeOn(v != 0); }},
    };
    for (auto& r : rows) {
        EXPECT_EQ(r.get(*data), r.defaultValue) << r.key;
        EXPECT_FALSE(PlayerPrefs::HasKey(r.key)) << "reading stores nothing: " << r.key;
        // Picks a value that differs from the default: 7 where the default is 1, and 1234567 where
        // it is 0 or 5. Sound and Vibe take 0, because their setters store a boolean and 7 would
        // come back as 1.
        int other = r.defaultValue == 1
                        ? (r.key == std::string("Sound") || r.key == std::string("Vibe") ? 0 : 7)
                        : 1234567;
        r.set(*data, other);
        // The fallback of -1 is no value written here, so a missing key cannot pass for a stored
        // 0.
        EXPECT_EQ(PlayerPrefs::GetInt(r.key, -1), other) << r.key;
        EXPECT_EQ(r.get(*data), other) << r.key;
    }
    // Sound and vibration are on for any stored value but 0.
    PlayerPrefs::SetInt("Sound", 7);
    EXPECT_TRUE(data->IsSoundOn());
}

// These flags read true for exactly 1. A stored 2 reads false, unlike Sound, where any value but 0
// means on.
TEST_F(DataManagerTest, FlagsAreOneAndZeroAndReadTrueOnlyForOne) {
    using Get = std::function<bool(DataManager&)>;
    using Set = std::function<void(DataManager&)>;
    struct Row {
        const char* key;
        Get get;
        Set set;
    } rows[] = {
        {"Mode_TimeAttack", &DataManager::GetOpenGameMode_TimeAttack,
         [](DataManager& d) { d.SetGameMode_TimeAttack(true); }},
        {"Mode_Infinite", &DataManager::GetOpenGameMode_Infinite,
         [](DataManager& d) { d.SetGameMode_Infinite(true); }},
        {"Mode_TimeAttackFirstOpen", &DataManager::GetFirstOpen_TimeAttack,
         &DataManager::SetFirstOpen_TimeAttack},
        {"Mode_InfiniteFirstOpen", &DataManager::GetFirstOpen_Infinite, &DataManager::SetFirstOpen_Infinite},
        {"CreateUserInfo", &DataManager::GetCreateUserInfoComplete, &DataManager::SetCreateUserInfoComplete},
    };
    for (auto& r : rows) {
        EXPECT_FALSE(r.get(*data)) << r.key;
        r.set(*data);
        EXPECT_EQ(PlayerPrefs::GetInt(r.key, -1), 1) << r.key;
        EXPECT_TRUE(r.get(*data)) << r.key;
        PlayerPrefs::SetInt(r.key, 2);
        EXPECT_FALSE(r.get(*data)) << r.key;
    }
    data->SetGameMode_Infinite(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode_Infinite", -1), 0);
}

// The getter changes what it reads: the first call answers false and stores 1, and later calls
// answer true. A caller therefore has to keep the first answer, as a second call already reports
// the tutorial as seen.
TEST_F(DataManagerTest, ReadingATutorialFlagMarksItSeen) {
    using Get = std::function<bool(DataManager&)>;
    struct Row {
        const char* key;
        Get get;
    } rows[] = {
        {"ViewTutorial", &DataManager::GetViewTutorial},
        {"ViewTutorial_TimeAttack", &DataManager::GetViewTutorial_TimeAttack},
        {"ViewTutorial_Infinite", &DataManager::GetViewTutorial_Infinite},
    };
    for (auto& r : rows) {
        EXPECT_FALSE(r.get(*data)) << r.key;
        EXPECT_EQ(PlayerPrefs::GetInt(r.key, -1), 1) << r.key;
        EXPECT_TRUE(r.get(*data)) << r.key;
        EXPECT_TRUE(r.get(*data)) << r.key;
    }
    // Any positive value counts as seen, and is stored back as 1.
    PlayerPrefs::SetInt("ViewTutorial", 9);
    EXPECT_TRUE(data->GetViewTutorial());
    EXPECT_EQ(PlayerPrefs::GetInt("ViewTutorial", -1), 1);
}

// The highest stage follows the current one upwards only: 5 becomes 7 with the current stage, and
// going back to 3 leaves it at 7.
TEST_F(DataManagerTest, ACurrentStageAboveTheHighestRaisesIt) {
    data->SetHigestPlayLevel(5);
    data->SetCurrentPlayLevel(7);
    EXPECT_EQ(data->GetCurrentPlayLevel(), 7);
    EXPECT_EQ(data->GetHigestPlayLevel(), 7);
    data->SetCurrentPlayLevel(3);
    EXPECT_EQ(data->GetCurrentPlayLevel(), 3);
    EXPECT_EQ(data->GetHigestPlayLevel(), 7);
}

TEST_F(DataManagerTest, TheInfiniteTotalIsUnsigned64BitText) {
    EXPECT_EQ(data->GetTotalScore_Infinite(), "0");
    // 2147483648 is one more than a 32-bit int can hold, so an integer preference could not store
    // this total.
    data->SetTotalScore_Infinite(uint64_t{1} << 31);
    EXPECT_EQ(PlayerPrefs::GetString("TotalScore_Infinite"), "2147483648");
    data->SetTotalScore_Infinite(5'000'000'000ULL);
    EXPECT_EQ(data->GetTotalScore_Infinite(), "5000000000");
    data->SetTotalScore_Infinite(UINT64_MAX);
    EXPECT_EQ(data->GetTotalScore_Infinite(), "18446744073709551615");
}

// Stored numbers the game cannot reach (a stage of 0 stalls Classic, INT_MAX overflows on the next
// clear) are clamped, stored back and logged.
TEST_F(DataManagerTest, StoredNumbersOutOfRangeAreClamped) {
    using Get = std::function<int(DataManager&)>;
    // The rows show stages held from 1 to 1000000, and scores and poke counts from 0 to
    // 1000000000. Both upper limits lie well below the int maximum of 2147483647.
    struct Row {
        const char* key;
        int stored;
        int expected;
        Get get;
    } rows[] = {
        {"CurrentPlayLevel", 0, 1, &DataManager::GetCurrentPlayLevel},
        {"CurrentPlayLevel", INT32_MIN, 1, &DataManager::GetCurrentPlayLevel},
        {"CurrentPlayLevel", INT32_MAX, 1000000, &DataManager::GetCurrentPlayLevel},
        {"HighestPlayLevel", -3, 1, &DataManager::GetHigestPlayLevel},
        {"BestScore", -1, 0, &DataManager::GetBestScore_Classic},
        {"BestScore_Infinite", INT32_MAX, 1000000000, &DataManager::GetBestScore_Infinite},
        {"Classic_Poke_Count", INT32_MAX, 1000000000, &DataManager::GetClassicPokeCount},
        {"Infinite_Poke_Count", -5, 0, &DataManager::GetInfinitePokeCount},
        {"PrevRank_Infinite", INT32_MIN, 0, &DataManager::GetPrevRank_Infinite},
    };
    std::vector<std::string> warnings;
    int listener = Debug::AddMessageListener([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Warning) warnings.push_back(m);
    });
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.stored));
        warnings.clear();
        PlayerPrefs::SetInt(r.key, r.stored);
        EXPECT_EQ(r.get(*data), r.expected);
        // Reads the store directly: the getter has replaced the bad value, so the next read finds
        // one in range.
        EXPECT_EQ(PlayerPrefs::GetInt(r.key), r.expected);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(r.key), std::string::npos) << warnings[0];
    }
    PlayerPrefs::SetString("TotalScore_Infinite", "-12abc");
    EXPECT_EQ(data->GetTotalScore_Infinite(), "0");
    // 9 is no known language. The system's language is not pinned in this test, so either valid
    // index is accepted.
    PlayerPrefs::SetInt("Language", 9);
    EXPECT_TRUE(data->GetLanguage() == 0 || data->GetLanguage() == 1);
    // The listener refers to the local list of warnings, which ends with this test.
    Debug::RemoveMessageListener(listener);
}

// With nothing stored, GetLanguage does three things: it picks 0 for Japanese and 1 for the other
// system languages listed, stores that number, and switches the game's and the framework's
// localization to the matching code. Reading the language is thus what applies it.
TEST_F(DataManagerTest, FirstStartTakesTheLanguageFromTheSystemAndAppliesIt) {
    struct Row {
        SystemLanguage system;
        int expected;
        const char* code;
    } rows[] = {
        {SystemLanguage::Japanese, 0, "jp"},
        {SystemLanguage::English, 1, "en"},
        {SystemLanguage::Korean, 1, "en"},
        {SystemLanguage::Other, 1, "en"},
    };
    auto* game = Brimwell::Localization::LocalizationManager::Instance();
    auto* framework = HALCY::Common::HCLocalizationManager::Instance();
    for (auto& r : rows) {
        // Removing the key makes each row a first start; otherwise the choice stored by the row
        // before would win.
        PlayerPrefs::DeleteKey("Language");
        Device::OverrideSystemLanguage(r.system);
        EXPECT_EQ(data->GetLanguage(), r.expected) << r.code;
        EXPECT_EQ(PlayerPrefs::GetInt("Language", -1), r.expected) << r.code;
        EXPECT_EQ(game->Language(), r.code);
        EXPECT_EQ(framework->Language(), r.code);
    }
    // Once chosen, the stored language wins over the system's.
    data->SetLanguage(0);
    Device::OverrideSystemLanguage(SystemLanguage::English);
    EXPECT_EQ(data->GetLanguage(), 0);
    EXPECT_EQ(game->Language(), "jp");
}

TEST_F(DataManagerTest, UserInfoRoundTripsAndFallsBackToTheDefaultIdentity) {
    CreateNickNameInfo none = data->GetUserInfo();
    EXPECT_EQ(none.nickName, "Xqru3");
    EXPECT_EQ(none.nationCode, "US");

    data->SetUserInfo({"プルル", "JP"});
    EXPECT_FALSE(PlayerPrefs::HasKey("UserInfo"));  // kept under an obscured key only
    EXPECT_EQ(data->GetUserInfo(), (CreateNickNameInfo{"プルル", "JP"}));

    data->SetUserInfo({"", "KR"});  // no nickname: both fields fall back
    EXPECT_EQ(data->GetUserInfo(), (CreateNickNameInfo{"Xqru3", "US"}));
    // A missing identity or an empty nickname is a normal fallback and logs nothing, unlike the
    // damaged values of the next test.
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataManagerTest, DamagedUserInfoReadsAsTheDefaultIdentityAndIsLogged) {
    // Uses the shipped settings, so StoreKey gives the key under which the manager looks and a
    // damaged value can be planted there.
    EncryptedPrefs lists(RecordSettings::Load());
    auto key = lists.StoreKey("UserInfo");
    ASSERT_TRUE(key);
    std::string phrase = RecordSettings::Load()->valuePassPhrase;
    auto obscure = [&](const std::string& text) { return *EncryptedPrefs::Obscure(text, phrase); };
    // Each case gets one layer deeper before it fails: the outer Base64, the pass phrase, the
    // Base64 inside, and then the list bytes. Whatever the layer, the reader has to end with the
    // default identity and a logged error.
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {
        {"not Base64", "%%%not base64%%%"},
        {"not made with the value pass phrase", *EncryptedPrefs::Obscure("abc", "another")},
        {"revealed text not Base64", obscure("***")},
        {"bytes that are no list", obscure("AAAA")},
    };
    for (auto& c : cases) {
        // Without this, an error from an earlier case would satisfy the check for this one.
        errors.clear();
        PlayerPrefs::SetString(*key, c.stored);
        EXPECT_EQ(data->GetUserInfo(), (CreateNickNameInfo{"Xqru3", "US"})) << c.what;
        EXPECT_FALSE(errors.empty()) << c.what;
    }
}

// Two results mean that there is no board to restore: no value at all, when nothing was stored or
// it is damaged, and a present but empty list, after a stored one was cleared. Code that reads the
// board has to accept both before it takes the first element.
TEST_F(DataManagerTest, TheSavedBoardRoundTripsAndADamagedOneReadsAsNone) {
    EXPECT_FALSE(data->GetInfiniteSaveDataPref());
    data->SaveInfiniteSaveDataClear();  // nothing stored: stays nothing
    EXPECT_FALSE(data->GetInfiniteSaveDataPref());

    EncryptedPrefs lists(RecordSettings::Load());
    // First the levels of the waiting jellies, then for each jelly in the box its level, position
    // and angles.
    InfiniteModeSaveDataPref board{{2, 4, 1},
                                   {{3, 0.5f, -1.25f, 0, 0, 0, 42.5f}, {8, -2, 3, 0.25f, 1, 2, -3}}};
    ASSERT_TRUE(lists.SetList("Infinite_SaveData", std::vector<InfiniteModeSaveDataPref>{board}));
    auto stored = data->GetInfiniteSaveDataPref();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front(), board);
    // The same writer again, with one jelly moved and one added: most blocks match the last value.
    board.listJellyData[1].vecSavePos_Y = 3.5f;
    board.listJellyData.push_back({1, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(lists.SetList("Infinite_SaveData", std::vector<InfiniteModeSaveDataPref>{board}));
    stored = data->GetInfiniteSaveDataPref();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->front(), board);

    data->SaveInfiniteSaveDataClear();
    stored = data->GetInfiniteSaveDataPref();
    ASSERT_TRUE(stored);  // an empty list, not none
    EXPECT_TRUE(stored->empty());

    // A list of another record type under the board's key is damage.
    ASSERT_TRUE(lists.SetList("Infinite_SaveData", std::vector<CreateNickNameInfo>{{"x", "US"}}));
    EXPECT_FALSE(data->GetInfiniteSaveDataPref());
    EXPECT_FALSE(errors.empty());
}

// A new pass phrase, cipher or byte layout could still round-trip with itself in the other tests
// and yet lose the identities already stored. A value fixed in advance shows such a change.
TEST_F(DataManagerTest, StoredListsStayReadableAcrossVersions) {
    // A ranking identity as stored with the shipped pass phrases (made outside the game, with
    // the openssl tool): the key, the cipher and the byte format must keep reading it.
    const std::string key = "9Yw5LuRJ434Km2HOeIyCuA==";
    const std::string value =
        "ha81Be69ArCxrzusk/pHjr2OuEvH2ZVExeenBnATsoxoTU85atlt9//njw3FaN/"
        "8JPqnKwywELHF56cGcBOyjOY0POZId1ouFeCdp76kOV+"
        "sPwVPtn2QqkVj8NA48Qac/vfto1JiINWgQQOUu5IlXg==";
    EncryptedPrefs lists(RecordSettings::Load());
    // The derived key has to be the same each time, or a stored value could not be found again.
    EXPECT_EQ(lists.StoreKey("UserInfo").value_or(""), key);
    PlayerPrefs::SetString(key, value);
    EXPECT_EQ(data->GetUserInfo(), (CreateNickNameInfo{"Pudding", "JP"}));
}

TEST_F(DataManagerTest, PausingFlushesTheStore) {
    fs::path wal = fs::path(PlayerPrefs::filePath()).string() + "-wal";
    data->SetBestScore(10);
    ASSERT_TRUE(fs::exists(wal));
    // Proves there is something to flush; otherwise the empty log after the pause would say
    // nothing.
    ASSERT_GT(fs::file_size(wal), 0u);
    h.engine().SendApplicationPause(true);
    // The log is emptied, not removed: file_size throws for a missing file, which would fail the
    // test as well.
    EXPECT_EQ(fs::file_size(wal), 0u);
}

TEST_F(DataManagerTest, PassPhrasesComeFromTheSettingsOrTheEnvironment) {
    auto shipped = RecordSettings::Load();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->keyPassPhrase.size(), 7u);
    EXPECT_EQ(shipped->valuePassPhrase.size(), 9u);

    // Load looks at the environment when it is called. The variable is removed directly
    // afterwards, so that later loads, and other tests in this process, get the shipped phrase
    // again.
    setenv("JELLYBOX_RECORDS_VALUE_PHRASE", "elsewhere", 1);
    auto overridden = RecordSettings::Load();
    unsetenv("JELLYBOX_RECORDS_VALUE_PHRASE");
    ASSERT_TRUE(overridden);
    // The variable replaces the value phrase alone. The key phrase stays, so stored keys could
    // still be found although their values could not be revealed.
    EXPECT_EQ(overridden->keyPassPhrase, shipped->keyPassPhrase);
    EXPECT_EQ(overridden->valuePassPhrase, "elsewhere");

    // Without phrases nothing is written and nothing read, and it is said.
    EncryptedPrefs none(std::nullopt);
    EXPECT_FALSE(none.SetData("UserInfo", CreateNickNameInfo{"n", "US"}));
    EXPECT_FALSE(none.GetData<CreateNickNameInfo>("UserInfo"));
    EXPECT_FALSE(errors.empty());
}

// GetBestScore takes no mode: it follows the mode currently set in MainGameManager and returns
// that mode's record. The three records are separate, and SetBestScore without a suffix writes the
// Classic one.
TEST_F(DataManagerTest, TheBestScoreFollowsTheModeBeingPlayed) {
    data->SetBestScore(100);
    data->SetBestScore_TimeAttack(200);
    data->SetBestScore_Infinite(300);
    MainGameManager* game = MainGameManager::Instance();
    ASSERT_NE(game, nullptr);
    struct Row {
        E_GameType mode;
        int best;
    } rows[] = {{E_GameType::E_CLASSIC, 100}, {E_GameType::E_TIMES_UP, 200}, {E_GameType::E_INTINITE, 300}};
    for (auto& r : rows) {
        game->m_eGameType = r.mode;
        EXPECT_EQ(data->GetBestScore(), r.best) << static_cast<int>(r.mode);
    }
}

// Saving reduces live objects to plain numbers: a level for each queued jelly; level, world
// position and angles for each jelly in the box. Null references and objects without ObjectMerge
// are left out, so the queue of three gives two levels and the list of three gives two entries.
TEST_F(DataManagerTest, SavingTheBoardKeepsQueueLevelsAndEachJellysPose) {
    auto jelly = [&](int level, Vec3 at, Vec3 angles) {
        SceneObject* o = h.scene().CreateObject("jelly");
        o->AddComponent<ObjectMerge>()->m_objectType.level = level;
        o->SetPosition(at);
        o->localEulerAngles = angles;
        return Ref<SceneObject>(o);
    };
    SceneObject* box = h.scene().CreateObject("box");
    // The offset makes world and local coordinates differ: saved by its local position, the jelly
    // at 1.5, -2, 0.5 would read -8.5, -22, 0.5.
    box->localPosition = {10, 20, 0};
    InfiniteModeSaveData board;
    board.m_save_listNextDropJelly = {jelly(2, {}, {}), Ref<SceneObject>(), jelly(1, {}, {})};
    // The jelly to be dropped next is the front of the queue itself, so its level 2 must appear
    // once, not twice.
    board.m_save_goDropTargetJelly = board.m_save_listNextDropJelly.front();
    Ref<SceneObject> inBox = jelly(7, {1.5f, -2, 0.5f}, {0, 0, 33});
    inBox->SetParent(box);  // the world position is what is kept
    board.m_save_listDropJellyClone = {inBox, jelly(11, {-3, 4, 0}, {1, 2, -45}),
                                       h.scene().CreateObject("not a jelly")};

    data->SaveInfiniteSaveData(board);
    data->SaveInfiniteSaveData(board);  // saving again replaces, never appends
    auto stored = data->GetInfiniteSaveDataPref();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    const InfiniteModeSaveDataPref& pref = stored->front();
    EXPECT_EQ(pref.listNextJelly, (std::vector<int>{2, 1}));
    ASSERT_EQ(pref.listJellyData.size(), 2u);
    EXPECT_EQ(pref.listJellyData[0], (InfiniteModeJellyData{7, 1.5f, -2, 0.5f, 0, 0, 33}));
    EXPECT_EQ(pref.listJellyData[1], (InfiniteModeJellyData{11, -3, 4, 0, 1, 2, -45}));
}
