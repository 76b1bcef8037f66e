/*
 * Plays the game without a person by being pumped once per frame. Each Pump does at most one
 * thing: count down a pause, lift a touch, answer the consent, start a mode from the lobby, deal
 * with a panel, or press to drop a jelly. When a result screen is up, the end is logged first,
 * then counted where it counts as an attempt, and only then is a button pressed, because the
 * button leads on to another game. The flags started_, touching_ and finished_ and the countdown
 * wait_ carry the state from one frame to the next.
 */
#include "app/AutoPlayer.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "game/panels/GameOverPopup.h"
#include "game/panels/ResultPopup.h"
#include "game/panels/TimesUpPopup.h"
#include "game/panels/Tutorial_StrPopup.h"
#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {
const char* ModeName(AutoPlayer::Mode m) {
    switch (m) {
        case AutoPlayer::Mode::Classic: return "classic";
        case AutoPlayer::Mode::TimeAttack: return "timeattack";
        case AutoPlayer::Mode::Infinite: return "infinite";
    }
    return "classic";
}
// Returns 0 for unset, empty or rejected text, so 0 can stand for "no limit given" in Options.
// from_chars stops at the first character it cannot use: "12x" leaves end at 'x' and is refused,
// as are "+5" and " 5".
int PositiveEnv(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
    if (ec != std::errc() || *end || value < 1) {
        Debug::LogWarning(FormatOrRaw("{0}={1} is not a positive whole number; ignored", name, text));
        return 0;
    }
    return value;
}
// Null means either that the panel is missing or that it is there but switched off; callers treat
// both alike.
template <class T>
T* ActivePanel(MainGameUIManager& ui, E_UI panel) {
    T* p = ui.GetUI<T>(panel);
    return p && p->gameObject()->activeSelf() ? p : nullptr;
}
}  // namespace

std::optional<AutoPlayer::Mode> AutoPlayer::ParseMode(const std::string& name) {
    for (Mode m : {Mode::Classic, Mode::TimeAttack, Mode::Infinite})
        if (name == ModeName(m)) return m;
    return std::nullopt;
}

AutoPlayer::Options AutoPlayer::Options::FromEnvironment() {
    // Only 1 turns stay on; a larger number parses but leaves it false.
    return {PositiveEnv("JELLYBOX_AUTOPLAY_STAGE"), PositiveEnv("JELLYBOX_AUTOPLAY_ATTEMPTS"),
            PositiveEnv("JELLYBOX_AUTOPLAY_STAY") == 1};
}

void AutoPlayer::SetStartStage() {
    MainGameManager* mgm = MainGameManager::Instance();
    DataManager* data = DataManager::Instance();
    // With no stage set, the stored stage is left alone and play goes on from it.
    if (mode_ != Mode::Classic || options_.stage < 1 || !mgm || !data) return;
    data->SetCurrentPlayLevel(options_.stage);
    data->GetViewTutorial();  // reading marks it seen
    mgm->m_gamelevel = options_.stage;
}

// With attempts = 3 the first two ends return true; the third sets finished_, which makes Pump
// return at once from then on. After false the callers press no button, so the result stays on
// screen.
bool AutoPlayer::CountEnd() {
    ++gamesEnded_;
    if (options_.attempts < 1 || gamesEnded_ < options_.attempts) return true;
    finished_ = true;
    if (!options_.stay) Engine::Get().RequestQuit();
    return false;
}

void AutoPlayer::StartMode() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    SetStartStage();
    switch (mode_) {
        case Mode::Classic: mgm->GameStart(); break;
        case Mode::TimeAttack: mgm->GameStart_TimeAttack(); break;
        case Mode::Infinite: mgm->GameStart_Infinite(); break;
    }
}

// Call it before pressing a result button: it reads the score of the game that just ended and sets
// drops_ back to 0 for the next one.
void AutoPlayer::LogEnd(const char* what, int stage) {
    MainGameManager* mgm = MainGameManager::Instance();
    lastScore_ = mgm ? mgm->curGameScore : 0;
    Debug::Log(FormatOrRaw("Autoplay {0}: {1}, stage {2}, score {3}, drops {4}", ModeName(mode_), what, stage,
                           lastScore_, drops_));
    drops_ = 0;
}

// Moves on from banners, tutorials and results; true while one of them is up.
bool AutoPlayer::HandlePanels() {
    auto* ui = MainGameUIManager::Instance();
    // Without a UI nothing can be judged, so report "busy" and let Pump try again next frame.
    if (!ui) return true;
    for (E_UI t : {E_UI::Tutorial_TimeAttack, E_UI::Tutorial_Infinite})
        if (auto* tutorial = ActivePanel<Tutorial_StrPopup>(*ui, t)) {
            tutorial->OnClickBtn();
            // Counted in Pump calls: the next ten only count down, and the eleventh acts again.
            wait_ = 10;
            return true;
        }
    // No button is pressed on these two; the player waits until they give way to a result.
    if (ActivePanel<GameOverPopup>(*ui, E_UI::GameOver) || ActivePanel<TimesUpPopup>(*ui, E_UI::TimesUp))
        return true;
    MainGameManager* mgm = MainGameManager::Instance();
    int stage = mgm ? mgm->m_gamelevel : 0;
    if (auto* clear = ActivePanel<ResultPopup>(*ui, E_UI::Result_Clear)) {
        // The stage number has already moved on to the next stage.
        LogEnd("stage cleared", stage - 1);
        wait_ = 10;
        // Playing on from the stored stage, a clear is not counted as an ended game; only
        // replaying a fixed stage makes it an attempt.
        if (options_.stage < 1) {
            clear->OnNextGame();
        } else if (CountEnd()) {
            // The clear has moved the stage number on, so it is set back before the retry.
            SetStartStage();
            clear->OnClickBtnClassicRetry();
        }
        return true;
    }
    if (auto* fail = ActivePanel<ResultPopup>(*ui, E_UI::Result_Fail)) {
        LogEnd("game over", stage);
        wait_ = 10;
        if (!CountEnd()) return true;
        // Classic retries from the result itself. The other modes leave it, and clearing started_
        // makes Pump start the mode again once the lobby is active.
        if (mode_ == Mode::Classic) {
            fail->OnClickBtnClassicRetry();
        } else {
            fail->OnClickBtnClassicExit(false);
            started_ = false;
        }
        return true;
    }
    if (auto* ranking = ActivePanel<ResultPopup>(*ui, E_UI::Result_RankingMode)) {
        LogEnd("game over", stage);
        wait_ = 10;
        if (!CountEnd()) return true;
        ranking->OnClickBtnInfiniteExit();
        started_ = false;
        return true;
    }
    return ui->IsShowNotIngamePopup() && !ActivePanel<BasePopup>(*ui, E_UI::Lobby);
}

void AutoPlayer::Pump() {
    if (finished_) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // A touch lasts from one Pump to the next and is lifted at the point where it was pressed;
    // then two calls pass idle.
    if (touching_) {
        Input::TouchUp(0, touchAt_);
        touching_ = false;
        wait_ = 2;
        return;
    }
    // The boot scene: the first start's questions, answered as a player would.
    if (!MainGameUIManager::CheckInstance()) {
        consent_.Pump();
        return;
    }
    auto* ui = MainGameUIManager::Instance();
    MainGameManager* mgm = MainGameManager::Instance();
    if (!ui || !mgm) return;
    if (!started_) {
        if (ActivePanel<BasePopup>(*ui, E_UI::Lobby)) {
            StartMode();
            started_ = true;
            wait_ = 5;
        }
        return;
    }
    if (HandlePanels()) return;
    InGamePopup* play = mgm->ingamePopup.get();
    // Press only while a jelly is held and may be dropped, and messages are not stopped.
    if (!play || mgm->isMessageFuncStop || !play->isDropJellyPossible || !play->m_goDropTargetJelly) return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The place keeps 5% of the width off either side, at a fixed height: on a 750x1334 screen x
    // lies between 37.5 and 712.5 and y is about 600.
    touchAt_ = {Random::Range(0.05f, 0.95f) * w, 0.45f * h};
    Input::TouchDown(0, touchAt_);
    touching_ = true;
    ++drops_;
}

bool AutoPlayer::LobbyShown() {
    // CheckInstance is asked first because this is also called during the boot scene, before the
    // play scene's UI exists.
    auto* ui = MainGameUIManager::CheckInstance() ? MainGameUIManager::Instance() : nullptr;
    return ui && ActivePanel<BasePopup>(*ui, E_UI::Lobby);
}

int AutoPlayer::currentScore() const {
    MainGameManager* mgm = MainGameManager::CheckInstance() ? MainGameManager::Instance() : nullptr;
    // Once the manager is gone, the score saved by the last LogEnd stands in.
    return mgm ? mgm->curGameScore : lastScore_;
}
