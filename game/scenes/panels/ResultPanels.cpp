/*
 * Builds the three panels shown when a game ends, each under the canvas it is given. ResultBoard
 * makes the shared part and returns its handles in a Result; Goal, Rain, Twinkles and ResultButton
 * then add to that board, so it has to run first. What the popup needs later reaches it through
 * public fields, which these builders fill with references to the objects they create. Marks tied
 * to a new best, and some parts tied to the mode, are built inactive.
 */
#include "game/panels/ResultPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;
using Type = ResultPopup::E_ResultPopupType;

namespace {

// Children are placed from the board's centre, so its top edge is at y 450 and a title at y 430
// straddles that edge.
constexpr Vec2 kBoardSize{640, 900};
const Color kSparkle = Color::FromRGBA8(255, 196, 64);

// Passed by reference to the later builders, so they reach the board and the popup directly
// instead of searching for them by name.
struct Result {
    SceneObject* panel;
    ResultPopup* popup;
    SceneObject* board;
    SceneObject* title;  // may be none
};

// The dimmed screen, the board with its lettered title, the score and the new-best marks.
Result ResultBoard(SceneObject& canvas, const std::string& name, Type type, const std::string& title) {
    SceneObject* panel = Panel(canvas, name);
    auto* popup = panel->AddComponent<ResultPopup>();
    popup->resultPopupType = type;
    popup->m_SpriteBarrelGoal = Sprite::Load("sprites/ui/goal_barrel");
    Shade(*panel, {0.16f, 0.08f, 0.14f, 0.55f});
    SceneObject* board = Board(*panel, "Board", {0, -20}, kBoardSize);
    SceneObject* titleObject = nullptr;
    // An empty title leaves titleObject null, which the ranking mode panel uses to put its own
    // ribbon and text there. "clear" gives the pictures sprites/ui/title_clear_jp and
    // sprites/ui/title_clear_en, so art for a new title must follow that naming.
    if (!title.empty())
        titleObject = LocalizedPicture(*board, "Title", "sprites/ui/title_" + title + "_jp",
                                       "sprites/ui/title_" + title + "_en", {0, 430})
                          ->gameObject();
    GameLabel(*board, "ScoreLabel", 13, {0, -20}, {400, 40}, 28, kInk);
    Text* score = Label(*board, "Score", {0, -60}, {560, 80}, 68, kPink);
    score->fontStyle = Text::FontStyle::Bold;
    // The field named for a high score receives the large Score text of this board.
    popup->m_txtHighScore = score;
    SceneObject* best = LocalizedPicture(*board, "NewBest", "sprites/ui/title_newrecord_jp",
                                         "sprites/ui/title_newrecord_en", {0, -150})
                            ->gameObject();
    best->localScale = {0.8f, 0.8f, 1};
    best->SetActive(false);
    popup->m_goBestScore = best;
    return {panel, popup, board, titleObject};
}

// The goal jelly (or the barrel) of the stage, with the glow of a new best behind it.
void Goal(Result& r) {
    // Created before the jelly at the same centre, and larger (300 against 180), so that it shows
    // as a rim around it.
    SceneObject* glow =
        Picture(*r.board, "BestEffect", "sprites/fx/glow_result", {0, 170}, {300, 300})->gameObject();
    glow->SetActive(false);
    r.popup->m_goBestEffect = glow;
    r.popup->m_imgNextJelly = Picture(*r.board, "GoalJelly", "", {0, 170}, {180, 180});
    Text* level = Label(*r.board, "Level", {0, 320}, {520, 56}, 40, kInk);
    level->fontStyle = Text::FontStyle::Bold;
    r.popup->m_txtClearLevel = level;
}

// Three sparkles twinkling in turn beside the score.
SkeletonGraphic* Twinkles(Result& r) {
    // All three sparkles share one clip, with tracks addressed by child name: the string in bone
    // names both the picture and its tracks, and the two must stay equal.
    SceneObject* root = Node(*r.board, "Twinkles", {0, -60}, {560, 160})->gameObject();
    AnimationClip twinkle(ResultPopup::kDecorationAnimation);
    constexpr float kTurn = 1.8f;
    const Vec2 at[3] = {{-190, 25}, {195, -25}, {170, 40}};
    for (int i = 0; i < 3; ++i) {
        std::string bone = "Sparkle" + std::to_string(i + 1);
        Image* sparkle = Picture(*root, bone, "sprites/fx/particle_sparkle", at[i], {60, 60});
        sparkle->raycastTarget = false;
        sparkle->color = kSparkle;
        // Spreads the starts evenly over the 1.8 second turn: 0, 0.6 and 1.2. Each sparkle grows
        // for 0.3 seconds and shrinks for 0.3, so the last one is gone at 1.8, just as the turn
        // ends.
        float start = i * kTurn / 3;
        // The zero scales at time 0 and at kTurn keep a sparkle invisible outside its own 0.6
        // second window. Where such a key falls on the same time as a neighbour, as for the first
        // sparkle at 0, both hold the same value.
        twinkle.Scale(bone, 0, {0, 0, 1})
            .Scale(bone, start, {0, 0, 1})
            .Scale(bone, start + 0.3f, {1, 1, 1})
            .Scale(bone, start + 0.6f, {0, 0, 1})
            .Scale(bone, kTurn, {0, 0, 1})
            .Rotation(bone, start, 0)
            .Rotation(bone, start + 0.6f, 90);
    }
    auto* skeleton = root->AddComponent<SkeletonGraphic>();
    // The clip is moved away here, so every track has to be added before this call.
    skeleton->AddAnimation(std::move(twinkle));
    r.popup->listUI_SkeletalAni.push_back(skeleton);
    return skeleton;
}

// Drops falling from the failed jelly's cloud and fading on its head.
SkeletonGraphic* Rain(Result& r) {
    // Belongs to the same board as the goal jelly at {0, 170}, so the two offsets have to be
    // changed together for the rain to stay over its head.
    SceneObject* root = Node(*r.board, "Rain", {22, 192}, {40, 30})->gameObject();
    AnimationClip rain(ResultPopup::kDecorationAnimation);
    constexpr float kTurn = 0.9f;
    const float x[3] = {-9, 1, 10};
    for (int i = 0; i < 3; ++i) {
        std::string bone = "Drop" + std::to_string(i + 1);
        Picture(*root, bone, "sprites/fx/particle_droplet", {x[i], 8}, {9, 12})->raycastTarget = false;
        float start = i * kTurn / 3, end = start + kTurn * 0.6f;
        // Positions are local to the Rain node. A drop falls 16 units and drifts 2 to the left:
        // the first goes from (-9, 8) to (-11, -8).
        rain.Position(bone, start, {x[i], 8, 0})
            .Position(bone, end, {x[i] - 2, -8, 0})
            .Alpha(bone, 0, 0)
            .Alpha(bone, start, 0.9f)
            .Alpha(bone, end, 0)
            .Alpha(bone, kTurn, 0);
    }
    auto* skeleton = root->AddComponent<SkeletonGraphic>();
    skeleton->AddAnimation(std::move(rain));
    r.popup->listUI_SkeletalAni.push_back(skeleton);
    // Returned so that the fail panel can list the rain among its classic-only objects.
    return skeleton;
}

// The main button, or the smaller second one below it.
template <class M>
void ResultButton(Result& r, const std::string& colour, int label, bool main, M method) {
    // The label id also names the object, so id 32 gives "Btn32" and one board can't hold two
    // buttons with the same id without a name clash. The main button covers y -311 to -199 and the
    // second -418 to -322, which leaves 11 units between them.
    TextButton(*r.board, "Btn" + std::to_string(label), colour, label, {0, main ? -255.f : -370.f},
               main ? Vec2{300, 112} : Vec2{260, 96}, MakeAction(r.popup, method));
}

}  // namespace

SceneObject* BuildResultClearPanel(SceneObject& canvas) {
    Result r = ResultBoard(canvas, "Result_Clear", Type::Clear, "clear");
    Goal(r);
    ResultButton(r, "pink", 30, true, &ResultPopup::OnNextGame);
    ResultButton(r, "gray", 32, false, &ResultPopup::OnClickBtnClassicExit_GameClear);
    return r.panel;
}

// Serves both classic and Time Attack games. The two sets of parts overlap on the board, so the
// Time Attack set starts hidden, while the classic objects are listed for the popup to switch as a
// group.
SceneObject* BuildResultFailPanel(SceneObject& canvas) {
    Result r = ResultBoard(canvas, "Result_Fail", Type::Fail, "gameover");
    Goal(r);
    Text* caption = GameLabel(*r.board, "Caption", 28, {0, 75}, {500, 44}, 30, kInk);
    ResultPopup* p = r.popup;
    SkeletonGraphic* rain = Rain(r);
    Twinkles(r);
    p->m_goTitleGameOver = r.title;
    // Reads the jelly and level references back from the popup, so Goal must already have stored
    // them; the caption and the rain also have to exist by now.
    p->m_listGoClassicOnly = {Ref<SceneObject>(p->m_imgNextJelly->gameObject()),
                              Ref<SceneObject>(p->m_txtClearLevel->gameObject()),
                              Ref<SceneObject>(caption->gameObject()), Ref<SceneObject>(rain->gameObject())};
    // After a Time Attack game: its own title and the mode's best.
    SceneObject* timesUp = LocalizedPicture(*r.board, "TitleTimesUp", "sprites/ui/title_timesup_jp",
                                            "sprites/ui/title_timesup_en", {0, 430})
                               ->gameObject();
    timesUp->SetActive(false);
    p->m_goTitleTimesUp = timesUp;
    Text* best = Label(*r.board, "TimeAttackBest", {0, 170}, {520, 60}, 44, kInk);
    best->fontStyle = Text::FontStyle::Bold;
    // A child of the best time's text, so it hides together with it. Its offset counts from that
    // text: 170 + 125 puts it at y 295 on the board.
    Picture(*best->gameObject(), "Clock", "sprites/ui/icon_clock", {0, 125}, {150, 150});
    best->gameObject()->SetActive(false);
    p->m_txtTimeAttackBest = best;
    Button* ranking = RoundButton(*r.board, "BtnRanking", "ranking", {235, 300}, 96,
                                  MakeAction(p, &ResultPopup::OnClickBtnRanking));
    ranking->gameObject()->SetActive(false);
    p->m_goBtnRanking = ranking->gameObject();
    ResultButton(r, "mint", 31, true, &ResultPopup::OnClickBtnClassicRetry);
    ResultButton(r, "gray", 32, false, &ResultPopup::OnClickBtnClassicExit_GameOver);
    return r.panel;
}

SceneObject* BuildResultRankingModePanel(SceneObject& canvas) {
    Result r = ResultBoard(canvas, "Result_RankingMode", Type::RakingMode, "");
    Picture(*r.board, "Ribbon", "sprites/ui/panel_ribbon", {0, 430}, {560, 120});
    Text* title = GameLabel(*r.board, "Title", 29, {0, 440}, {400, 60}, 40, kWhite);
    title->fontStyle = Text::FontStyle::Bold;
    ResultPopup* p = r.popup;
    // Both faces take the same spot and start hidden; showing one means keeping the other off. The
    // captions below work the same way.
    auto face = [&](const char* name, const char* art) {
        SceneObject* o = Picture(*r.board, name, art, {0, 220}, {200, 200})->gameObject();
        o->SetActive(false);
        return o;
    };
    p->m_goRankingModeEmo_NormalScore = face("EmoNormal", "sprites/jelly/jelly_05_normal");
    p->m_goRankingModeEmo_NewScore = face("EmoNew", "sprites/jelly/jelly_05_happy");
    auto caption = [&](const char* name, int id) {
        SceneObject* o = GameLabel(*r.board, name, id, {0, 70}, {560, 56}, 36, kInk)->gameObject();
        o->SetActive(false);
        return o;
    };
    p->m_goRankingModeYourScore = caption("YourScore", 26);
    p->m_goRankingModeWow = caption("Wow", 27);
    p->m_txtTotalScore = Label(*r.board, "Total", {0, -225}, {560, 50}, 32, kInk);
    Twinkles(r);
    // Takes the lower slot although it is the only button: the total covers y -250 to -200, where
    // the main button would lie over it.
    ResultButton(r, "pink", 32, false, &ResultPopup::OnClickBtnInfiniteExit);
    return r.panel;
}
