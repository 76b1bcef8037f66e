#include "app/AutoPlayer.h"

#include "game/InGamePopup.h"
#include "game/MainGameManager.h"
#include "game/MainGameUIManager.h"
#include "game/panels/GameOverPopup.h"
#include "game/panels/ResultPopup.h"
#include "game/panels/TimesUpPopup.h"
#include "game/panels/Tutorial_StrPopup.h"
#include "platform/core/Debug.h"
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
template <class T>
T* ActivePanel(MainGameUIManager& ui, E_UI panel) {
    T* p = ui.GetUI<T>(panel);
    return p && p->gameObject()->activeSelf() ? p : nullptr;
}
}  // namespace

bool AutoPlayer::ParseMode(const std::string& name, Mode& out) {
    for (Mode m : {Mode::Classic, Mode::TimeAttack, Mode::Infinite})
        if (name == ModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

void AutoPlayer::StartMode() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    switch (mode_) {
        case Mode::Classic: mgm->GameStart(); break;
        case Mode::TimeAttack: mgm->GameStart_TimeAttack(); break;
        case Mode::Infinite: mgm->GameStart_Infinite(); break;
    }
}

void AutoPlayer::LogEnd(const char* what) {
    MainGameManager* mgm = MainGameManager::Instance();
    lastScore_ = mgm ? mgm->curGameScore : 0;
    Debug::Log(FormatOrRaw("Autoplay {0}: {1}, stage {2}, score {3}", ModeName(mode_), what, mgm ? mgm->m_gamelevel : 0,
                           lastScore_));
}

// Moves on from banners, tutorials and results; true while one of them is up.
bool AutoPlayer::HandlePanels() {
    auto* ui = MainGameUIManager::Instance();
    if (!ui) return true;
    for (E_UI t : {E_UI::Tutorial_TimeAttack, E_UI::Tutorial_Infinite})
        if (auto* tutorial = ActivePanel<Tutorial_StrPopup>(*ui, t)) {
            tutorial->OnClickBtn();
            wait_ = 10;
            return true;
        }
    if (ActivePanel<GameOverPopup>(*ui, E_UI::GameOver) || ActivePanel<TimesUpPopup>(*ui, E_UI::TimesUp)) return true;
    if (auto* clear = ActivePanel<ResultPopup>(*ui, E_UI::Result_Clear)) {
        LogEnd("stage cleared");
        clear->OnNextGame();
        wait_ = 10;
        return true;
    }
    if (auto* fail = ActivePanel<ResultPopup>(*ui, E_UI::Result_Fail)) {
        ++gamesEnded_;
        LogEnd("game over");
        if (mode_ == Mode::Classic) {
            fail->OnClickBtnClassicRetry();
        } else {
            fail->OnClickBtnClassicExit(false);
            started_ = false;
        }
        wait_ = 10;
        return true;
    }
    if (auto* ranking = ActivePanel<ResultPopup>(*ui, E_UI::Result_RankingMode)) {
        ++gamesEnded_;
        LogEnd("game over");
        ranking->OnClickBtnInfiniteExit();
        started_ = false;
        wait_ = 10;
        return true;
    }
    return ui->IsShowNotIngamePopup() && !ActivePanel<BasePopup>(*ui, E_UI::Lobby);
}

void AutoPlayer::Pump() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (touching_) {
        Input::TouchUp(0, touchAt_);
        touching_ = false;
        wait_ = 2;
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
    if (!play || mgm->isMessageFuncStop || !play->isDropJellyPossible || !play->m_goDropTargetJelly) return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    touchAt_ = {Random::Range(0.05f, 0.95f) * w, 0.45f * h};
    Input::TouchDown(0, touchAt_);
    touching_ = true;
}

int AutoPlayer::currentScore() const {
    MainGameManager* mgm = MainGameManager::CheckInstance() ? MainGameManager::Instance() : nullptr;
    return mgm ? mgm->curGameScore : lastScore_;
}
