#pragma once
#include <vector>
#include "game/panels/BasePopup.h"

#include "game/play/ObjectType.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
class SkeletonGraphic;
class Text;
}  // namespace platform
class InGamePopup;

// The three result panels: a cleared Classic stage, a failed game (Classic, Time Attack) and an
// Infinite game (with the running total). Every button closes the panel before it acts.
class ResultPopup : public BasePopup {
    JB_COMPONENT(ResultPopup)
public:
    enum class E_ResultPopupType { Clear = 0, Fail = 1, RakingMode = 2 };

    platform::Ref<platform::Image> m_imgNextJelly;
    platform::Ref<platform::Text> m_txtClearLevel;
    platform::Ref<platform::Text> m_txtHighScore;
    platform::Ref<platform::Text> m_txtTotalScore;
    platform::Ref<platform::SceneObject> m_goBestScore;
    platform::Ref<platform::SceneObject> m_goBestEffect;
    SpriteRef m_SpriteBarrelGoal;
    bool isNextGame = false;
    platform::Ref<platform::SceneObject> m_goRankingModeEmo_NormalScore, m_goRankingModeEmo_NewScore;
    platform::Ref<platform::SceneObject> m_goRankingModeYourScore, m_goRankingModeWow;
    // Animated decorations, restarted each time a game-over result opens, each playing its
    // animation of this name in a loop.
    static constexpr const char* kDecorationAnimation = "animation";
    std::vector<platform::Ref<platform::SkeletonGraphic>> listUI_SkeletalAni;
    platform::Ref<InGamePopup> m_ingamePopup;
    // Fail panel: the parts that tell of a Classic stage, and those of a Time Attack game (the
    // time's-up title and the mode's best).
    std::vector<platform::Ref<platform::SceneObject>> m_listGoClassicOnly;
    platform::Ref<platform::SceneObject> m_goTitleGameOver;
    platform::Ref<platform::SceneObject> m_goTitleTimesUp;
    platform::Ref<platform::Text> m_txtTimeAttackBest;
    platform::Ref<platform::SceneObject> m_goBtnRanking;  // Time Attack only: its board
    E_ResultPopupType resultPopupType = E_ResultPopupType::Clear;

    void InitUiNextGame(bool isBestScore);
    void InitGameOverUi(bool isBestScore);
    void SetJellySprite();

    void OnNextGame();
    void OnClickBtnClassicRetry();
    void OnClickBtnClassicExit_GameOver();
    void OnClickBtnClassicExit_GameClear();
    void OnClickBtnClassicExit(bool isGameOver);
    void OnClickBtnInfiniteExit();
    // From a Time Attack result to the board around the player's row.
    void OnClickBtnRanking();

private:
    void FetchPlayField();
    void SetTexts();
    void SetGoalSprite(const SpriteRef& sprite);
    void SetFailParts();
};
