/*
 * Fills the result panel after a game and carries out what its buttons ask for. InitUiNextGame
 * sets up the panel that leads on to another game and InitGameOverUi the panels for an ended one.
 * Both read resultPopupType, so it has to be set before either is called. They fetch the play
 * field first, because the goal picture and the time left come from it. The flag isNextGame, which
 * they leave behind, later decides whether OnNextGame starts a game.
 */
#include "game/panels/ResultPopup.h"

#include <algorithm>
#include <charconv>

#include "framework/localization/HCLocalizationManager.h"
#include "game/panels/GameText.h"
#include "game/panels/ScoreText.h"
#include "game/play/InGamePopup.h"
#include "game/play/InGameSettingManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "game/records/DataManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/core/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Unset objects are skipped, so callers can pass parts that a given panel does not have.
void Show(const Ref<SceneObject>& o, bool visible) {
    if (SceneObject* raw = o.get()) raw->SetActive(visible);
}

// Equal to the cap in ScoreText, so a total cut to this value is shown as "999,999,999+".
constexpr uint64_t kTotalCap = 1'000'000'000;

bool InTimeAttack() {
    MainGameManager* mgm = MainGameManager::Instance();
    return mgm && mgm->m_eGameType == E_GameType::E_TIMES_UP;
}

// Without a game manager this gives 0, which SetJellySprite treats as the barrel goal. Jelly
// levels start at 1, hence the goal - 1 in the lookups.
int GoalJellyLevel() {
    MainGameManager* mgm = MainGameManager::Instance();
    return mgm ? mgm->GetCurClearData().goalJellyLevel : 0;
}

}  // namespace

void ResultPopup::FetchPlayField() {
    if (auto* ui = MainGameUIManager::Instance()) m_ingamePopup = ui->GetUI<InGamePopup>(E_UI::InGame);
}

// The image takes the new sprite's own size after each change, as otherwise it would keep the size
// set for the previous one.
void ResultPopup::SetGoalSprite(const SpriteRef& sprite) {
    Image* img = m_imgNextJelly.get();
    if (!img) return;
    img->sprite = sprite;
    img->SetNativeSize();
}

void ResultPopup::SetJellySprite() {
    int goal = GoalJellyLevel();
    if (goal == 0) {
        SetGoalSprite(m_SpriteBarrelGoal);
        return;
    }
    if (!m_imgNextJelly || !m_ingamePopup) return;
    // Goal level 3 reads entry 2 of the play field's jelly list. A jelly without an ObjectMerge
    // clears the picture instead of leaving an old one.
    SceneObject* jelly = m_ingamePopup->GetCreateJellyList(goal - 1);
    ObjectMerge* merge = jelly ? jelly->GetComponent<ObjectMerge>() : nullptr;
    SetGoalSprite(merge ? merge->m_objectType.NormalSprite : nullptr);
}

// The level line and the score of the game just played.
void ResultPopup::SetTexts() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    if (Text* level = m_txtClearLevel.get()) {
        auto* framework = HALCY::Common::HCLocalizationManager::Instance();
        level->SetText(FormatOrRaw(framework ? framework->GetString(4) : std::string(), mgm->m_gamelevel));
    }
    if (Text* score = m_txtHighScore.get()) score->SetText(ScoreText::Padded(mgm->curGameScore));
}

void ResultPopup::InitUiNextGame(bool isBestScore) {
    FetchPlayField();
    // For other panel types the best-score marks keep the state they had.
    if (resultPopupType == E_ResultPopupType::Clear) {
        Show(m_goBestEffect, isBestScore);
        Show(m_goBestScore, isBestScore);
    }
    SetJellySprite();
    SetTexts();
    isNextGame = true;
}

void ResultPopup::InitGameOverUi(bool isBestScore) {
    FetchPlayField();
    // This is the fallback picture: a goal of 1 or more is replaced below by its fail sprite when
    // the settings exist, while the barrel goal stays as set here.
    SetJellySprite();
    // The two marks are switched only as a pair; if either is unset, neither is touched.
    if (m_goBestEffect && m_goBestScore) {
        Show(m_goBestEffect, isBestScore);
        Show(m_goBestScore, isBestScore);
    }
    int goal = GoalJellyLevel();
    if (m_imgNextJelly && goal >= 1)
        if (auto* settings = InGameSettingManager::Instance())
            SetGoalSprite(settings->GetJellyFailSpriteForIndex(goal - 1));
    SetTexts();
    isNextGame = false;
    for (auto& decoration : listUI_SkeletalAni)
        if (SkeletonGraphic* g = decoration.get()) {
            g->Initialize(true);
            g->SetAnimation(0, kDecorationAnimation, true);
        }
    // Has to follow the best-score marks above, since for Time Attack it switches the glow off
    // again.
    if (resultPopupType == E_ResultPopupType::Fail) SetFailParts();

    if (resultPopupType != E_ResultPopupType::RakingMode) return;
    // The first two parts and the last two exclude each other, so a new best and a normal result
    // never show together.
    Show(m_goRankingModeEmo_NewScore, isBestScore);
    Show(m_goRankingModeWow, isBestScore);
    Show(m_goRankingModeEmo_NormalScore, !isBestScore);
    Show(m_goRankingModeYourScore, !isBestScore);

    DataManager* data = DataManager::Instance();
    MainGameManager* mgm = MainGameManager::Instance();
    Text* total = m_txtTotalScore.get();
    if (!data || !mgm || !total) return;
    std::string stored = data->GetTotalScore_Infinite();
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // The stored total must be a number from its first to its last character. "120" passes, while
    // an empty string, "12x" or a value too large for 64 bits leaves the total's text as it was.
    if (stored.empty() || ec != std::errc() || end != stored.data() + stored.size()) return;
    // Clamped before the sum so that a huge stored total cannot wrap around. The total already
    // holds the points counted as the board was saved.
    uint64_t sum = std::min<uint64_t>(value, kTotalCap) +
                   static_cast<uint64_t>(std::max(mgm->curGameScore - mgm->m_iInfiniteCountedScore, 0));
    // With 999,999,990 stored, a score of 50 and 20 points already counted, the sum is
    // 1,000,000,020 and is cut to the cap. A counted score above the current one adds 0.
    total->SetText(
        FormatOrRaw(GameText(23), ScoreText::Plain(static_cast<int64_t>(std::min(sum, kTotalCap)))));
}

// A Time Attack game has no stage or goal: its result tells how it ended and the mode's best.
void ResultPopup::SetFailParts() {
    bool timeAttack = InTimeAttack();
    for (auto& o : m_listGoClassicOnly) Show(o, !timeAttack);
    Show(m_goBtnRanking, timeAttack);
    if (timeAttack) Show(m_goBestEffect, false);  // the glow stands behind the goal jelly
    // A Time Attack game can also end with time left, and then it gets the game-over title, as
    // does a result without a play field.
    bool timeIsUp = timeAttack && m_ingamePopup && m_ingamePopup->GetTimesUpRemainTime() <= 0;
    Show(m_goTitleTimesUp, timeIsUp);
    Show(m_goTitleGameOver, !timeIsUp);
    Text* best = m_txtTimeAttackBest.get();
    if (!best) return;
    best->gameObject()->SetActive(timeAttack);
    DataManager* data = DataManager::Instance();
    if (timeAttack && data)
        best->SetText(GameText(10) + "  " + ScoreText::Plain(data->GetBestScore_TimeAttack()));
}

void ResultPopup::OnClickBtnRanking() {
    OnClose();
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->ShowTimeAttackResult();
}

void ResultPopup::OnNextGame() {
    OnClose();
    if (isNextGame && m_ingamePopup) m_ingamePopup->SetGameStart(false);
}

void ResultPopup::OnClickBtnClassicRetry() {
    // The mode is read before the panel closes, so that closing cannot affect which kind of game
    // starts.
    bool timeAttack = InTimeAttack();
    OnClose();
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    if (timeAttack)
        mgm->GameStart_TimeAttack();
    else
        mgm->GameStart();
}

void ResultPopup::OnClickBtnClassicExit_GameOver() { OnClickBtnClassicExit(true); }
void ResultPopup::OnClickBtnClassicExit_GameClear() { OnClickBtnClassicExit(false); }

// Both exit buttons end here. After a cleared stage the level is kept, so only the game-over
// button can reset it, and it does so before the move to the lobby.
void ResultPopup::OnClickBtnClassicExit(bool isGameOver) {
    OnClose();
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    // A lost Classic game starts over at stage 1; Time Attack leaves the Classic stage alone.
    if (isGameOver && !InTimeAttack()) mgm->ResetGamelevel();
    mgm->MoveLobby();
}

void ResultPopup::OnClickBtnInfiniteExit() {
    OnClose();
    if (auto* mgm = MainGameManager::Instance()) mgm->MoveLobbyN_InfiniteModeSave(false);
}
