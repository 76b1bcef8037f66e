/*
 * Declares the play screen, whose groups of methods work on one shared set of fields. A jelly
 * starts as a template, is cloned into listNextDropJelly, and is cloned again as the held
 * m_goDropTargetJelly. On release the held object moves to listDropJellyClone, where a merge
 * replaces two entries by one. Counting, game-over checks and clearing all work from these lists,
 * so code that creates or destroys a jelly must keep them in step.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/panels/BasePopup.h"
#include "game/play/GameTypes.h"
#include "game/play/ObjectType.h"
#include "game/records/InfiniteModeSaveData.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Camera;
class Image;
class Text;
}  // namespace platform
class ObjectMerge;
class ComboEffect;

// The play screen: the box contents (jellies in play, the queue and the held jelly), aiming and
// dropping, the next-jelly choice, merge spawns, the start sequence, the heads-up display, and
// the play-field events (Time Attack countdown, hammer, combos, Infinite board).
class InGamePopup : public BasePopup {
    JB_COMPONENT(InGamePopup)
public:
    template <class T>
    using R = platform::Ref<T>;
    using Obj = platform::SceneObject;

    R<Obj> tm_DropArea;
    R<platform::Text> m_txtLevel;
    R<platform::Text> m_txtScore;
    R<platform::Image> m_imgNextJelly;
    R<Obj> m_tmDropsClones;
    R<platform::Camera> controlCamera;
    R<platform::Camera> uiCamera;
    // The point where a new held jelly hangs. A release also takes its height and depth from here,
    // and only x follows the touch.
    R<Obj> tm_dropPrevJelly;
    // Null from a release until NextJelly creates the next one. NextJelly refuses to run while it
    // is set.
    R<Obj> m_goDropTargetJelly;
    R<Obj> m_goNextLevelEffect;
    R<Obj> m_goEndLine;
    // Set by NextJelly and cleared by a release. TouchHandler neither aims nor drops while it is
    // false.
    bool isDropJellyPossible = false;
    // Entry 0 is the source of the held jelly and stays here until that jelly is released; entry 1
    // is the one previewed.
    std::vector<R<Obj>> listNextDropJelly;
    // Jellies in play, whether released or made by a merge. The held jelly is not among them.
    std::vector<R<Obj>> listDropJellyClone;
    bool m_bTutorial = false;
    // Runs from 0 to 3 in the Classic tutorial; the call to AddNextJelly_Classic after step 3 ends
    // it.
    int m_tutorialStep = 0;
    R<platform::Text> m_TutorialText_Step1, m_TutorialText_Step2, m_TutorialText_Step3;
    R<platform::Image> m_ImgClearJellyTop, m_ImgClearJellyStart;
    R<platform::Text> m_txtClearJellyTop, m_txtClearJellyStart;
    R<platform::Text> m_txtStartAniLevel;
    R<Obj> m_goInfoBtn, m_goStartBtn, m_goTutorialHandAni;
    // The first two entries bound the held jelly's x in world space. They may stand in either
    // order.
    std::vector<R<Obj>> m_tmListTouchLimitPos;
    std::vector<R<Obj>> m_tmListTouchLimitPosUI;
    int m_iGameMergeComboCount = 0;
    R<ComboEffect> comboEffect;
    // The highest level made by merges since the last reset; SetInitGame sets it to 0.
    int m_iGameMergeComboJellyLevel = 0;
    R<Obj> m_goJellyDropCenter;
    R<Obj> m_goGoalCheckImg;
    platform::Color mImgDropAreaNormal{1, 1, 1, 0.35f};
    platform::Color mImgDropAreaInfinite{1, 0.85f, 0.5f, 0.35f};
    R<Obj> mGoNextJellyBubble;
    std::vector<R<Obj>> mListGoBarrel;
    R<Obj> mGoGoalJelly, mGoTime, mGoBtnExit, mGoPokeItem, mGoLevelTextRoot;
    R<platform::Text> mTxtTimesUpText;
    int m_iTimesUpTime = 0;
    R<Obj> mGoTimesUpWarning;
    // Loaded from the Classic or the Infinite store by mode. A merge that reaches maxJellyLevel
    // adds one, except in Time Attack.
    int m_i_pokeCount = 0;
    bool m_isPokeDropMode = false;
    bool m_isPokeDropModeDontTouchState = false;
    R<Obj> mGoDropPoke;
    R<platform::Text> mTxtPokeCount;
    // Serves as the goal count in stages whose goal level is 0, and is what GetJellyLevelCount
    // returns for level 0.
    int m_i_barrelDestroyCount = 0;
    SpriteRef m_BarrlGoalSprite;
    R<Obj> m_goDeadLine;
    bool isDropPokeDontTouch = false;
    // Set at each Classic start from the normal or the pastel set; entry 0 is the first template
    // queued.
    std::vector<R<Obj>> m_listClassicJellyList;  // templates
    E_JellyDropType m_e_JellyDropType = E_JellyDropType::Normal;
    R<Obj> m_goQueueHolder;  // inactive parent of the queued instances
    R<Obj> playField;        // the box and its contents, shown with this panel

    void OnEnable() override;
    void OnDisable() override;

    void Update() override;

    // Game starts.
    void SetGameStart(bool isTutorial);
    void SetGameStartTimesUp(bool isTutorial);
    void SetGameStartInfinite(bool isTutorial);
    void SetInitGame();
    void InitInGameObject();

    // Jelly flow.
    void NextJelly();
    bool GetPossibleNewJelly() const { return !m_goDropTargetJelly; }
    void AddNextJelly_Classic();
    void AddNextJelly_Infinite_TimesUp();
    // Takes its template from the standard list even in Classic, so pastel jellies have to go
    // through the overload below.
    void AddNexyDropJellyList(int standardIndex);
    void AddNexyDropJellyList(Obj* jellyTemplate);
    void AddBaseJelly();
    // Destroys both jellies passed in, so callers must not use either pointer afterwards.
    void CreateMergeJelly(ObjectMerge* previous, ObjectMerge* created);
    // Ends the short freeze of resting jellies that CreateMergeJelly sets up.
    void ReturnBodyType();
    int GetJellyLevelCount(int level) const;
    bool CheckGameOver() const;
    void TouchHandler();

    // Display.
    void SetLevel(int stage);
    void SetStartAniLevelText(int stage);
    void SetLevelBonus();
    void SetScore(int score);
    void SetClearLevelUI();
    void SetNextJellyNevi(Obj* jelly);
    void SetNextJellyNeviOff();
    void SetGoalCheck(bool visible);
    void SetNextLevelEffect(bool visible);
    void SetImgDropArea_Normal();
    void SetImgDropArea_Infinite();
    void ActiveOffDropArea();
    void AllBtnHide();
    void SetGameTypeUIActiveOn();
    Obj* GetCreateJellyList(int index) const;
    SpriteRef GetBarrelGoalSprite() const { return m_BarrlGoalSprite; }

    // Clearing.
    void StopInGame();
    void SetGameFieldClear();

    // Buttons.
    void OnClickBtnExit();
    void ShowInfoPopup();

    // Obstacles.
    void PlaceBarrels(int count);
    void SetBarrelGoalAdd(int amount) { m_i_barrelDestroyCount += amount; }

    // Time Attack countdown.
    void SetTimesUpText(int seconds);
    int GetTimesUpRemainTime() const { return m_iTimesUpTime; }
    void SetTimeAttackUpdateStart();
    void SetStopTimesUpUpdate();
    void UpdateTimesUpTick();
    void SetOffEffectWarning();

    // Hammer.
    void DropPoke();
    void SetJellyDropActive();
    void SetPokeCountTxt();
    void SavePokeCount();
    void IngameClassicModePokeCountSave();

    // Combos.
    void AddCombo();
    void AllHideComboEffect();

    // Infinite board.
    void SaveInfiniteData();
    void LoadInfiniteData();
    void InGameInfiniteSave();
    void SaveInfiniteProgress();
    void SetObjectDropAfterInfiniteModeSave();
    void InvokeSaveInfiniteMode();
    void CancelInvokeSaveInfiniteMode();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine coroutineWaitStartEvent(platform::Action success);
    platform::Routine CheckAllStopJelly();
    platform::Routine WaitPokeDropModeOn();
    platform::Routine waitComboEffect();
    platform::Routine WaitStartInfiniteMode();
    const std::vector<R<Obj>>& StandardList() const;
    // The reference points at a live list, so it should not be kept across a change of mode or a
    // new start.
    const std::vector<R<Obj>>& CurrentList() const;
    float ClampedWorldX(float screenX) const;
    void MoveDropArea(float screenX, float screenY);
    void ReleaseHeldJelly(float screenX);
    void ReleasePoke();
    // Tests a small circle round the point and ignores the held jelly itself.
    bool IsReleaseSpaceFree(platform::Vec2 point) const;
    void ClearBoard();
    void ShowTutorialCaption(int caption);
    bool InInfiniteGame() const;
    // The held jelly, the queue and the jellies in play (only those at rest, when asked).
    InfiniteModeSaveData CurrentBoard(bool restingOnly = false) const;
    void KeepInfiniteBoard();
};
