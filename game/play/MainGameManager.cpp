/*
 * Leads a game from lobby to result: it loads the tables, starts a mode, adds up points, decides
 * the end and stores the scores, while the play screen holds the board. In Classic a new jelly
 * level can lead through CheckLevelClear and NextLevelPlay to the flow that moves on a stage. A
 * loss goes through StartGameOverCheck, which waits, looks at the board again and starts the end
 * flow. Both ends pass DecideGame, whose isGameDecided flag turns away later points and checks.
 * Steps that take time are named routines, so the order of stopping and starting them matters.
 */
#include "game/play/MainGameManager.h"

#include <charconv>
#include <limits>

#include "brimwell/Utility/InputManager.h"
#include "framework/ui/HCUIManager.h"
#include "game/panels/GameText.h"
#include "game/panels/InfoPopup.h"
#include "game/panels/MainLobby.h"
#include "game/play/InGamePopup.h"
#include "game/play/InGameSettingManager.h"
#include "game/play/JellyBody.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "game/play/internal/SceneActions.h"
#include "game/ranking/JsonRequest.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "game/sound/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;
using FX = EffectManager::E_SoundFX;

namespace {

using SceneActions::Play;
using SceneActions::Show;

// Takes the text only when all of it is a decimal number that fits 64 bits: "12" gives 12, while
// "", "12a" and "-1" give nullopt.
std::optional<uint64_t> ParseU64(const std::string& s) {
    uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Compares against the room left above b, so the test itself cannot overflow. A sum past the
// largest value stays at that value instead of wrapping round to a small one.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

// Start-up ---------------------------------------------------------------------------------------

void MainGameManager::Start() {
    DataManager* data = DataManager::Instance();
    // Without a DataManager the sound starts muted.
    if (auto* sound = SoundManager::Instance()) sound->AllMuteSound(!(data && data->IsSoundOn()));
    SetMainLobbyBestScoreEffectOff();
    if (Text* t = m_txt_TimeUp_Number.get())
        t->SetText(FormatOrRaw("{0}:{1:00}", m_iTimeAttackTime / 60, m_iTimeAttackTime % 60));
    if (auto* input = Brimwell::Utility::InputManager::Instance())
        input->RegistKeyBackClickedEvent(MakeAction(this, &MainGameManager::OnBackKey));
    // Has to come before the first GetCurClearData, which has only an empty row to give while the
    // stage list is empty.
    LoadTables();
    ShowFadeImg(false);
    // What start-up left on the framework's stack (the splash logo) goes before the lobby shows.
    if (HALCY::Common::HCUIManager::IsCreateSingleton()) HALCY::Common::HCUIManager::Instance()->CloseAll();
    // SetMainLobbyBestScoreEffectOff above asked for the lobby already. It is hidden again here
    // and shown as the last step, once the tables, stage and language are set.
    if (auto* ui = MainGameUIManager::Instance()) ui->AllHide();
    m_gamelevel = data ? data->GetCurrentPlayLevel() : 1;
    if (auto* fx = EffectManager::Instance()) fx->BGMPlay(EffectManager::E_SoundBGM::BGM_play);
    UpdateLocalization();
    // The ranking client starts with the scene: it gets a nickname when none is stored.
    JsonRequest::Instance();
    CheckInternetOn();
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowLobby();
}

void MainGameManager::LoadTables() {
    using namespace LevelTables;
    m_listLevelClearData.clear();
    // value_or returns the group by value, and binding the loop to its member keeps that temporary
    // alive until the loop ends.
    for (const JsonDataStageClear& s :
         ParseStageClear(stageClearJson, "stageClearJson").value_or(BuiltInStageClear()).stageClearGroup)
        m_listLevelClearData.push_back({s.stageLevel, s.jellyLevel, s.clearCount, s.barrel, s.bubble});
    listCreateJsonLevelGroup.clear();
    const std::pair<const std::string*, const char*> classic[] = {
        {&createJson_1, "createJson_1"}, {&createJson_2, "createJson_2"}, {&createJson_3, "createJson_3"}};
    // Each text falls back by itself: a broken createJson_2 leaves the other two as authored, and
    // the list still has three entries, so an index keeps pointing at the same table.
    for (auto [text, name] : classic)
        listCreateJsonLevelGroup.push_back(
            ParseLevelGroup(*text, name, kClassicRows).value_or(BuiltInLevelGroup()));
    TimeAttackCreateJsonLevelGroup =
        ParseLevelGroup(createJson_TimeAttack, "createJson_TimeAttack", kModeRows)
            .value_or(BuiltInLevelGroup());
    InfiniteCreateJsonLevelGroup =
        ParseLevelGroup(createJson_Infinite, "createJson_Infinite", kModeRows).value_or(BuiltInLevelGroup());
}

// Gives null for an index without a table. The pointer leads into the list, so it must not be kept
// across another LoadTables.
const JsonDataLevelGroup* MainGameManager::TableAt(int index) const {
    return index >= 0 && index < static_cast<int>(listCreateJsonLevelGroup.size())
               ? &listCreateJsonLevelGroup[index]
               : nullptr;
}

void MainGameManager::UpdateLocalization() {
    if (DataManager* data = DataManager::Instance()) data->SetLanguage(data->GetLanguage());
}

// Modes ----------------------------------------------------------------------------------------

void MainGameManager::ShowStageLabels() {
    InGamePopup* play = ingamePopup.get();
    if (!play) return;
    if (GetCurClearData().goalJellyLevel == 0)
        play->SetLevelBonus();
    else
        play->SetLevel(m_gamelevel);
    // The start animation gets the stage number on bonus stages too.
    play->SetStartAniLevelText(m_gamelevel);
}

void MainGameManager::GameStart() {
    isLevelClear_FlowStar_Classic = false;
    isCheckNewBestScore = false;
    curGameScore = 0;
    EnterPlayScreen();
    DataManager* data = DataManager::Instance();
    // A Time Attack game leaves the stage at 0; Classic goes on from the stored stage.
    if (m_gamelevel < 1) m_gamelevel = data ? data->GetCurrentPlayLevel() : 1;
    // Must stand before the row lookup below, so that the goal, background and labels all follow
    // the test stage.
    if (isTestGame) m_gamelevel = iTestGameLevel;
    InGamePopup* play = ingamePopup.get();
    if (play) play->SetScore(0);
    lastJellyLevel = 1;
    // The row depends on m_gamelevel, which is therefore settled first; SetBg and ShowStageLabels
    // both work from the same stage.
    bool bonus = GetCurClearData().goalJellyLevel == 0;
    SetBg(bonus);
    ShowStageLabels();
    // The tutorial is asked for until it is stored as viewed; without a DataManager it is left
    // out.
    bool tutorial = data ? !data->GetViewTutorial() : false;
    if (play) play->SetGameStart(tutorial);
}

// Every start leaves the lobby for the play screen with the dimming layer off.
void MainGameManager::EnterPlayScreen() {
    ShowFadeImg(false);
    if (auto* ui = MainGameUIManager::Instance()) {
        ui->HideLobby();
        ui->ShowUI(E_UI::InGame, true);
    }
}

void MainGameManager::GameStart_TimeAttack() {
    EnterPlayScreen();
    SetBg(false);
    isCheckNewBestScore = false;
    m_gamelevel = 0;
    curGameScore = 0;
    InGamePopup* play = ingamePopup.get();
    if (play) play->SetScore(0);
    lastJellyLevel = 1;
    DataManager* data = DataManager::Instance();
    bool tutorial = data ? !data->GetViewTutorial_TimeAttack() : false;
    if (play) play->SetGameStartTimesUp(tutorial);
}

void MainGameManager::GameStart_Infinite() {
    EnterPlayScreen();
    SetBgRandom();
    curGameScore = 0;
    // Goes back to 0 together with the score. Were 500 left here from an earlier game, the first
    // 500 points of this one would be missing from the total.
    m_iInfiniteCountedScore = 0;
    isCheckNewBestScore = false;
    InGamePopup* play = ingamePopup.get();
    if (play) play->SetScore(0);
    lastJellyLevel = 1;
    if (play) play->SetGameStartInfinite(false);
}

void MainGameManager::SetNormalModeGame() {
    if (ingamePopup) ingamePopup->SetImgDropArea_Normal();
}
void MainGameManager::SetInfiniteModeGame() {
    if (ingamePopup) ingamePopup->SetImgDropArea_Infinite();
}

// Backgrounds ----------------------------------------------------------------------------------

const std::vector<SpriteRef>& MainGameManager::listBgSprite() const {
    // Static, because the function returns a reference that has to outlive the call when there is
    // no settings manager.
    static const std::vector<SpriteRef> none;
    auto* settings = InGameSettingManager::Instance();
    return settings ? settings->GetListBgSprite() : none;
}

void MainGameManager::SetBg(bool isBonus) {
    Show(bgBonus, isBonus);
    Show(imgBgMain, !isBonus);
    // A bonus stage has its own background object, so no sprite is chosen for it.
    if (isBonus || !imgBgMain) return;
    const auto& list = listBgSprite();
    if (list.empty()) return;
    int n = static_cast<int>(list.size());
    // The backgrounds repeat: with 4 sprites stage 6 gives 5 % 4 = 1, the second one. At stage 0
    // the remainder is -1, which the next line turns into the first sprite.
    int index = (m_gamelevel - 1) % n;
    if (index < 0) index = 0;
    if (auto* r = imgBgMain->GetComponent<SpriteRenderer>()) r->sprite = list[index];
}

void MainGameManager::SetBgRandom() {
    Show(bgBonus, false);
    Show(imgBgMain, true);
    const auto& list = listBgSprite();
    if (list.empty() || !imgBgMain) return;
    // The min keeps the index inside the list even if the draw returns its upper bound.
    int index = std::min(Random::Range(0, static_cast<int>(list.size())), static_cast<int>(list.size()) - 1);
    if (auto* r = imgBgMain->GetComponent<SpriteRenderer>()) r->sprite = list[index];
}

// Scoring and stage clear ----------------------------------------------------------------------

void MainGameManager::AddPoint(int points) {
    // The pile moves on under the end banners; what it scores then was never played for.
    if (isGameDecided) return;
    curGameScore += points;
    if (ingamePopup) ingamePopup->SetScore(curGameScore);
}

const LevelClearData& MainGameManager::GetCurClearData() {
    int n = static_cast<int>(m_listLevelClearData.size());
    // Callers always get a valid reference, even with no rows loaded.
    if (n == 0) return emptyRow_;
    // A Time Attack game runs at stage 0, which has no row: the stored Classic stage stands in.
    int s = m_gamelevel;
    if (s < 1)
        if (DataManager* data = DataManager::Instance()) s = data->GetCurrentPlayLevel();
    // Stages past the table repeat its last row: with 20 rows stage 25 uses gameLevel 20, which is
    // index 19. The clamp below keeps the index inside the list in either case.
    int index = s <= n ? s - 1 : m_listLevelClearData.back().gameLevel - 1;
    index = std::clamp(index, 0, n - 1);
    Debug::Log(FormatOrRaw("CurStage: m_gameLevel:{0} dataIndex:{1}", s, index));
    return m_listLevelClearData[index];
}

void MainGameManager::SetLastJellyLevel(int level, int) {
    // The highest level only rises within a game; reporting a smaller jelly changes nothing. The
    // goal is still counted afresh each time, since another jelly of a known level can complete
    // it.
    lastJellyLevel = std::max(lastJellyLevel, level);
    if (m_eGameType == E_GameType::E_CLASSIC && CheckLevelClear()) NextLevelPlay();
}

void MainGameManager::SetLastJellyLevelUp() { lastJellyLevel = std::min(lastJellyLevel + 1, maxJellyLevel); }

// The three arguments are ignored: the answer comes from the play screen's count and the current
// row. A goal of two level 5 jellies is met by two or more.
bool MainGameManager::CheckLevelClear(int, int, int) {
    InGamePopup* play = ingamePopup.get();
    if (!play) return false;
    const LevelClearData& row = GetCurClearData();
    return play->GetJellyLevelCount(row.goalJellyLevel) >= row.goalJellyMaxCount;
}

void MainGameManager::NextLevelPlay() {
    // Jellies can still report levels while the flow below waits. Without this test each report
    // could start the flow again and skip a stage.
    if (isLevelClear_FlowStar_Classic || isGameDecided) return;
    isLevelClear_FlowStar_Classic = true;
    DecideGame();
    if (ingamePopup) ingamePopup->StopAllRoutines();
    // Also ends a game-over check that is still waiting. The new flow is started after this line,
    // since the stop would otherwise end it as well.
    StopAllRoutines();
    StartRoutine("WaitNextLevelFlow", WaitNextLevelFlow());
}

// Timeline of a cleared stage: 1.5 seconds of pause, 3 seconds in which the goal jellies glide to
// the centre, then the result, with the next stage set up behind it. The goal is read before
// m_gamelevel moves on, as the lookup would otherwise give the next stage's row.
Routine MainGameManager::WaitNextLevelFlow() {
    isMessageFuncStop = true;
    StopRoutine("WaitNextJelly");
    InGamePopup* play = ingamePopup.get();
    if (play) play->SetGoalCheck(true);
    co_await WaitSeconds(1.5);
    Play(FX::fx_jelly_levelclear);
    int goal = GetCurClearData().goalJellyLevel;
    if (play) {
        Vec3 centre = play->m_goJellyDropCenter ? play->m_goJellyDropCenter->position() : Vec3{};
        for (auto& r : play->listDropJellyClone) {
            ObjectMerge* j = r ? r->GetComponent<ObjectMerge>() : nullptr;
            if (!j || j->level() != goal) continue;
            // With its colliders off the jelly can glide through the pile instead of pushing it
            // aside.
            for (CircleCollider* c : r->GetComponentsInChildren<CircleCollider>(true)) c->SetEnabled(false);
            j->isMergeEventStart = true;
            // Without gravity and with a kinematic body, the physics does not pull against the
            // positions MoveOverTime sets.
            JellyBody::SetGravityScale(*r, 0);
            JellyBody::SetBodyType(*r, BodyType::Kinematic);
            // The depth is set before the target is built, which takes it over from position(), so
            // the glide changes only x and y.
            r->localPosition.z = -15;
            j->StartRoutine("MoveToCentre", MoveOverTime(r, {centre.x, centre.y, r->position().z}, 3.0f));
            if (SceneObject* proto = m_goEffectResultJelly.get()) {
                SceneObject* glow = Instantiate(*proto, r.get());
                glow->localPosition = {0, 0, 0};
                glow->localScale = {0.1f, 0.1f, 0.1f};
                glow->SetActive(true);
            }
        }
    }
    // As long as the glide started above, so the result appears when the jellies have arrived.
    co_await WaitSeconds(3.0);
    if (play) play->StopInGame();
    // Has to ask before SaveBestScore below: once the score is stored it no longer beats the
    // stored best, and the answer would be false.
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowResult(GetIsBestScore());
    isLevelClear_FlowStar_Classic = false;
    isMessageFuncStop = false;
    // From here on GetCurClearData gives the next stage, and the background, labels and goal
    // display below rely on that.
    m_gamelevel += 1;
    SetBg(GetCurClearData().goalJellyLevel == 0);
    if (DataManager* data = DataManager::Instance()) data->SetCurrentPlayLevel(m_gamelevel);
    ShowStageLabels();
    // The display behind the result shows the next stage with its own goal, not the old one, and
    // so without the old goal's reached mark.
    if (play) {
        play->SetClearLevelUI();
        play->SetGoalCheck(false);
    }
    lastJellyLevel = 1;
    SaveBestScore();
    SaveLastScore();
    // A cleared stage is a point a player expects to resume from: fold the log into the file.
    if (DataManager* data = DataManager::Instance()) data->SaveRecords();
}

// Moves an object in a straight line to a world point over a duration of game time.
Routine MainGameManager::MoveOverTime(Ref<SceneObject> o, Vec3 target, float duration) {
    // The object is held as a Ref and tested again each frame, so the move ends quietly if it
    // disappears on the way.
    if (!o) co_return;
    Vec3 from = o->position();
    double start = Time::time();
    while (o) {
        float t = static_cast<float>((Time::time() - start) / duration);
        // With a duration of 3 seconds the object is halfway after 1.5. A late last frame may give
        // t = 1.02; the min brings it exactly to the target instead of past it.
        o->SetPosition(Vec3::Lerp(from, target, std::min(t, 1.f)));
        if (t >= 1) co_return;
        co_await NextFrame();
    }
}

void MainGameManager::JellyMoveEnd() { StartRoutine("WaitNextJelly", WaitNextJelly()); }

Routine MainGameManager::WaitNextJelly() {
    Debug::Log("WaitNextJelly");
    // Waits before it asks, then once more after a yes, so the next jelly comes 0.2 seconds after
    // JellyMoveEnd at the earliest. While the board says no it keeps asking every tenth of a
    // second.
    do {
        co_await WaitSeconds(0.1);
    } while (!(ingamePopup && ingamePopup->GetPossibleNewJelly()));
    co_await WaitSeconds(0.1);
    Debug::Log("NextJelly");
    if (ingamePopup) ingamePopup->NextJelly();
}

void MainGameManager::CreateMergeJelly(ObjectMerge* previous, ObjectMerge* created) {
    if (ingamePopup) ingamePopup->CreateMergeJelly(previous, created);
}

void MainGameManager::RemoveIngameListDropJellyClone(ObjectMerge* jelly) {
    if (!ingamePopup || !jelly) return;
    SceneObject* o = jelly->gameObject();
    // The list holds scene objects, not their components, hence the comparison by object. This
    // only takes the jelly off the list; it does not destroy it.
    std::erase_if(ingamePopup->listDropJellyClone, [o](auto& r) { return r.get() == o; });
}

void MainGameManager::InGameDropAreaOff() {
    if (ingamePopup) ingamePopup->ActiveOffDropArea();
}

void MainGameManager::SetBarrelDestroyAdd(int amount) {
    if (ingamePopup) ingamePopup->SetBarrelGoalAdd(amount);
}

void MainGameManager::DestroyObstacleEvent(SceneObject* barrel) {
    if (!barrel) return;
    // The barrel disappears at once but lives on for the routine, which needs its parent and
    // position for the burst.
    barrel->SetActive(false);
    StartRoutine("CoroutineObstacleEvent", CoroutineObstacleEvent(barrel));
}

Routine MainGameManager::CoroutineObstacleEvent(Ref<SceneObject> barrel) {
    Ref<SceneObject> burst;
    if (barrel && barrel->parent())
        if (SceneObject* proto = m_goMerge_BarrelEffect.get()) {
            burst = Instantiate(*proto, barrel->parent());
            // Both share one parent, so the local position can be copied as it is.
            burst->localPosition = barrel->localPosition;
            burst->SetActive(true);
        }
    Play(FX::fx_jelly_barrelcrash);
    co_await WaitSeconds(1.0);
    // The board may have been cleared during the second of waiting, so both references are tested
    // again.
    if (barrel) Destroy(barrel.get());
    if (burst) Destroy(burst.get());
}

void MainGameManager::WaitDestroyGameObject(SceneObject* o, float delay) {
    StartRoutine("WaitDestroyGameObjectFlow", WaitDestroyGameObjectFlow(o, delay));
}

// Takes a Ref rather than the raw pointer, since the object may already be gone when the delay
// ends.
Routine MainGameManager::WaitDestroyGameObjectFlow(Ref<SceneObject> o, float delay) {
    co_await WaitSeconds(delay);
    if (o) Destroy(o.get());
}

// Game over ------------------------------------------------------------------------------------

// An exit question still open when the game is decided goes away unanswered: leaving now would
// give up a stage already cleared or keep a board already lost.
void MainGameManager::DecideGame() {
    isGameDecided = true;
    auto* ui = MainGameUIManager::Instance();
    // Repeats what the exit question's close action does, dimming off and effects back on, for a
    // question taken away without an answer.
    if (ui && ui->DismissCommonPopup()) {
        ShowFadeImg(false);
        Show(goEffectGroup, true);
    }
    // HideInfoPopup's delayed call would otherwise clear isMessageFuncStop in the middle of the
    // end sequence.
    CancelInvoke("WaitHideInfoPopupEnd");
}

void MainGameManager::StartGameOverCheck(bool isForce) {
    if (isGameDecided) return;
    StartRoutine("coroutineGameOverCheck", coroutineGameOverCheck(isForce));
}

void MainGameManager::GameOver(bool isForce) { StartGameOverCheck(isForce); }

// The delay gives the pile time to change: a board no longer lost afterwards lets the game go on.
// A forced check, as from the countdown, skips that question.
Routine MainGameManager::coroutineGameOverCheck(bool isForce) {
    isMessageFuncStop = true;
    co_await WaitSeconds(m_fGameEndDelay);
    // A stage clear or another check may have decided the game during the wait.
    if (isGameDecided) co_return;
    if (!isForce && !(ingamePopup && ingamePopup->CheckGameOver())) {
        isMessageFuncStop = false;
        co_return;
    }
    DecideGame();
    // In Infinite a save during play may have stored the new best already. With 300 stored and a
    // final score of 300, SaveBestScore would return false and wipe the flag, so a flag already
    // set is kept.
    if (m_eGameType != E_GameType::E_INTINITE || !isCheckNewBestScore) isCheckNewBestScore = SaveBestScore();
    SaveLastScore();
    bool newBest = isCheckNewBestScore;
    if (ingamePopup) ingamePopup->SetStopTimesUpUpdate();
    Play(FX::fx_jelly_over);
    // The flow outlives the check that started it: stopping every routine would end it too.
    StopAllRoutines();
    StartRoutine("coroutineGameOverFlow", coroutineGameOverFlow(newBest));
}

Routine MainGameManager::coroutineGameOverFlow(bool isNewBest) {
    if (MainLobby* lobby = GetMainLobbyScript()) lobby->SetBestScoreEffect(false);
    auto* ui = MainGameUIManager::Instance();
    DataManager* data = DataManager::Instance();
    switch (m_eGameType) {
        case E_GameType::E_TIMES_UP:
            if (ui) {
                // Time Attack can end in two ways: with no time left the clock ended it, otherwise
                // the board did.
                if (ingamePopup && ingamePopup->GetTimesUpRemainTime() <= 0)
                    ui->ShowTimesUpUI();
                else
                    ui->ShowGameOverUI();
            }
            break;
        case E_GameType::E_CLASSIC:
            if (ui) ui->ShowGameOverUI();
            break;
        case E_GameType::E_INTINITE:
            if (ingamePopup) ingamePopup->CancelInvokeSaveInfiniteMode();
            // What the board scored since its last save goes into the total with its deletion.
            if (data)
                PlayerPrefs::Atomically([&] {
                    // Must come first, because it also writes the current score as the normal
                    // score, which the next line sets to 0 for the next game.
                    CountInfiniteScore(*data);
                    data->SetNormalScore_Infinite(0);
                    data->SaveInfiniteSaveDataClear();
                    data->SetInfinitePokeCount(5);
                    if (isNewBest) data->SetBestScore_Infinite(curGameScore);
                });
            if (ui) ui->ShowGameOverUI();
            break;
    }
    if (data) data->SaveRecords();  // the game's records are final: fold the log into the file
    co_await WaitSeconds(0.1);
    if (Image* fade = m_imgFade ? m_imgFade->GetComponent<Image>() : nullptr) fade->color = {0, 0, 0, 0};
    ShowFadeImg(false);
}

void MainGameManager::ShowGameOverResult() {
    if (ingamePopup) ingamePopup->StopInGame();
    auto* ui = MainGameUIManager::Instance();
    if (!ui) return;
    // A new best of a ranked mode goes to its board.
    if (isCheckNewBestScore && m_eGameType != E_GameType::E_CLASSIC)
        if (JsonRequest* client = JsonRequest::Instance())
            client->RequestNewScore(curGameScore, m_eGameType == E_GameType::E_INTINITE ? 1 : 0);
    if (m_eGameType == E_GameType::E_INTINITE)
        ui->ShowRankingModeResult(isCheckNewBestScore);
    else
        ui->ShowResultGameOver(isCheckNewBestScore);
}

void MainGameManager::ShowTimeAttackResult() {
    DataManager* data = DataManager::Instance();
    // The game-over check has usually stored the best already; its flag remembers it was one.
    bool best = isCheckNewBestScore || (data && data->GetBestScore_TimeAttack() < curGameScore);
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowRanking_Result(best, 0);
}

void MainGameManager::TestGameOver() { StartRoutine("coroutineTestGameOver", coroutineTestGameOver()); }

Routine MainGameManager::coroutineTestGameOver() {
    co_await WaitSeconds(1.0);
    // Not forced, so the game ends only if the board really is lost.
    StartGameOverCheck(false);
}

// Resets the stored stage along with the running one; otherwise the next Start would read the old
// stage back.
void MainGameManager::ResetGamelevel() {
    m_gamelevel = 1;
    if (DataManager* data = DataManager::Instance()) data->SetCurrentPlayLevel(1);
}

// Scores ---------------------------------------------------------------------------------------

int MainGameManager::StoredBestScore() const {
    DataManager* data = DataManager::Instance();
    if (!data) return 0;
    switch (m_eGameType) {
        case E_GameType::E_TIMES_UP: return data->GetBestScore_TimeAttack();
        case E_GameType::E_INTINITE: return data->GetBestScore_Infinite();
        // Classic leaves the switch for the return below it, which also covers a value outside the
        // cases.
        case E_GameType::E_CLASSIC: break;
    }
    return data->GetBestScore_Classic();
}

// Only compares, and an equal score is no new best. After SaveBestScore has stored the score this
// gives false.
bool MainGameManager::GetIsBestScore() { return StoredBestScore() < curGameScore; }

// Returns true only when it wrote. With 100 stored, a score of 120 gives true on the first call
// and false on a second, so the first result has to be kept.
bool MainGameManager::SaveBestScore() {
    DataManager* data = DataManager::Instance();
    if (!data || curGameScore <= StoredBestScore()) return false;
    switch (m_eGameType) {
        case E_GameType::E_CLASSIC: data->SetBestScore(curGameScore); break;
        case E_GameType::E_TIMES_UP: data->SetBestScore_TimeAttack(curGameScore); break;
        case E_GameType::E_INTINITE: data->SetBestScore_Infinite(curGameScore); break;
    }
    return true;
}

// Time Attack keeps no last score, so nothing is written for it.
void MainGameManager::SaveLastScore() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    if (m_eGameType == E_GameType::E_INTINITE) data->SetNormalScore_Infinite(curGameScore);
    if (m_eGameType == E_GameType::E_CLASSIC) data->SetLastScore(curGameScore);
}

void MainGameManager::SaveInfiniteModeSave() {
    // Drops the delayed save still pending, as this call does its work. Only the score is stored
    // here; the board goes through InGameInfiniteSave.
    if (ingamePopup) ingamePopup->CancelInvokeSaveInfiniteMode();
    if (DataManager* data = DataManager::Instance()) CountInfiniteScore(*data);
}

// The board is saved as the game goes and restarts at 0 points, so the total takes each point
// once, when it is saved: what a resumed board scored before is already in it.
void MainGameManager::CountInfiniteScore(DataManager& data) {
    // With 200 points counted and a score of 350, 150 go into the total and the mark moves to 350;
    // a second call then adds 0.
    int uncounted = std::max(0, curGameScore - m_iInfiniteCountedScore);
    // If the stored total cannot be read as a number, it is left alone and the mark stays where it
    // is, so those points still count as uncounted.
    if (auto total = ParseU64(data.GetTotalScore_Infinite())) {
        data.SetTotalScore_Infinite(SaturatingAdd(*total, static_cast<uint64_t>(uncounted)));
        m_iInfiniteCountedScore = std::max(m_iInfiniteCountedScore, curGameScore);
    }
    data.SetNormalScore_Infinite(curGameScore);
    if (curGameScore > data.GetBestScore_Infinite()) {
        // Remembered here because later comparisons with the stored best no longer show that this
        // game set it.
        isCheckNewBestScore = true;
        data.SetBestScore_Infinite(curGameScore);
        if (JsonRequest* client = JsonRequest::Instance()) client->RequestNewScore(curGameScore, 1);
    }
}

void MainGameManager::MoveLobbyN_InfiniteModeSave(bool isOnlySave) {
    SaveInfiniteModeSave();
    if (!isOnlySave) MoveLobby();
}

// Navigation -----------------------------------------------------------------------------------

void MainGameManager::MoveLobby() {
    if (ingamePopup) ingamePopup->AllHideComboEffect();
    // A game-over check still waiting would decide a game that is no longer there.
    StopRoutine("coroutineGameOverCheck");
    // The check just stopped may have set this flag and can no longer clear it.
    isMessageFuncStop = false;
    StartRoutine("CorotineMoveLobby", CorotineMoveLobby());
}

Routine MainGameManager::CorotineMoveLobby() {
    // The field is cleared first, and one physics step passes before the lobby appears.
    if (ingamePopup) ingamePopup->SetGameFieldClear();
    auto* ui = MainGameUIManager::Instance();
    if (ui) ui->AllHide();
    co_await WaitFixedStep();
    ShowFadeImg(false);
    if (isCheckNewBestScore) {
        if (MainLobby* lobby = GetMainLobbyScript()) lobby->SetBestScoreEffect(true);
        // Cleared once used, so the lobby shows the effect once for each new best.
        isCheckNewBestScore = false;
    }
    if (ui) ui->ShowLobby();
}

void MainGameManager::ShowIngameExitPopup() {
    auto* ui = MainGameUIManager::Instance();
    // One question at a time, and none after the end is decided, when leaving would act on a
    // finished game.
    if (!ui || ui->isExitPopupShow || isGameDecided) return;
    ShowFadeImg(true);
    Show(goEffectGroup, false);
    if (ingamePopup) ingamePopup->AllHideComboEffect();
    // Undoes the two changes made above; DecideGame does the same when it removes the question
    // itself.
    Action close = [this] {
        ShowFadeImg(false);
        Show(goEffectGroup, true);
    };
    Action ok;
    if (m_eGameType == E_GameType::E_INTINITE)
        ok = [this] {
            // The board stays for the next Infinite start, with its score counted.
            PlayerPrefs::Atomically([this] {
                // The board and its points are written as one unit, so a stored board cannot end
                // up without its score in the total.
                if (ingamePopup) ingamePopup->InGameInfiniteSave();
                SaveInfiniteModeSave();
            });
            MoveLobby();
        };
    else
        ok = [this] { MoveLobby(); };
    ui->ShowCommonExitPopup(ok, close, GameText(8));
}

// The back key: the topmost panel takes it first; in play it asks whether to leave the game
// (nothing once the game is decided), in the lobby whether to quit.
void MainGameManager::OnBackKey() {
    auto* ui = MainGameUIManager::Instance();
    if (!ui || ui->BackKeyOnTopPanel()) return;
    auto shown = [](Component* panel) { return panel && panel->gameObject()->activeSelf(); };
    if (shown(ui->GetUI<InGamePopup>(E_UI::InGame)))
        ShowIngameExitPopup();
    else if (shown(GetMainLobbyScript()))
        ShowQuitPopup();
}

void MainGameManager::ShowQuitPopup() {
    auto* ui = MainGameUIManager::Instance();
    if (!ui || ui->isExitPopupShow) return;
    ShowFadeImg(true);
    ui->ShowCommonExitPopup(
        [] {
            // Looked up again when the answer comes, since the manager may have gone in the
            // meantime.
            if (auto* u = MainGameUIManager::Instance()) u->CloseApplication();
        },
        [this] { ShowFadeImg(false); }, GameText(9));
}

void MainGameManager::ShowInfoPopup(int) {
    // Stays set while the panel is open; HideInfoPopup clears it half a second after closing.
    isMessageFuncStop = true;
    ShowFadeImg(true);
    SceneObject* proto = m_goInfoPopup.get();
    if (!proto || !m_imgFade) return;
    SceneObject* info = Instantiate(*proto, m_imgFade.get());
    if (auto* popup = info->GetComponent<InfoPopup>()) popup->ShowUI();
}

void MainGameManager::HideInfoPopup() {
    InvokeWaitHideInfoPopupEnd();
    Play(FX::fx_jelly_button);
    ShowFadeImg(false);
}

void MainGameManager::InvokeWaitHideInfoPopupEnd() {
    // The call goes by name, which is how DecideGame can cancel it.
    Invoke("WaitHideInfoPopupEnd", 0.5f, [this] { WaitHideInfoPopupEnd(); });
}

void MainGameManager::WaitHideInfoPopupEnd() { isMessageFuncStop = false; }

void MainGameManager::ShowFadeImg(bool visible) { Show(m_imgFade, visible); }

// Null when the UI manager or the panel is not there, so callers test the result.
MainLobby* MainGameManager::GetMainLobbyScript() {
    auto* ui = MainGameUIManager::Instance();
    return ui ? ui->GetUI<MainLobby>(E_UI::Lobby) : nullptr;
}

void MainGameManager::SetMainLobbyBestScoreEffectOff() {
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowUI(E_UI::Lobby, true);
    if (MainLobby* lobby = GetMainLobbyScript()) lobby->SetBestScoreEffect(false);
}
