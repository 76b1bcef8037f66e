/*
 * Builds the lobby ranking popup and the result ranking popup on one shared frame. RankingBoard
 * makes the shaded panel, board, list area, hidden row template and network notice, and returns
 * pointers to them; each Build function then adds its own popup component, fills that component's
 * fields and adds the parts that just one popup has. No score rows are created here: the popups
 * get the template and the parent for the rows. The list area and the network notice are both left
 * active inside the inactive panel, and both are handed to the popup.
 */
#include "game/panels/LobbyRankingPopup.h"
#include "game/panels/RankingCells.h"
#include "game/panels/ResultRankingPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace platform;
using namespace PanelKit;

namespace {

// Plain pointers into the tree under the canvas; the struct owns nothing and serves only while a
// panel is being built.
struct RankingLayout {
    SceneObject* panel;
    SceneObject* board;
    SceneObject* list;     // the list area shown online
    SceneObject* rows;     // parent of the row cells
    SceneObject* cell;     // the row template, hidden
    SceneObject* offline;  // the network notice
};

// A row: rank badge or medal, nickname and score on the cell art, with the player's highlight.
// The lobby's rank text sits beside the badge ("RankText"), the result board's on it
// ("RankNormal/Text").
template <class Cell>
SceneObject* RowTemplate(SceneObject& parent, bool rankOnBadge) {
    Image* art = Picture(parent, "Cell", "sprites/ui/cell", {0, 0}, {540, 80});
    art->preserveAspect = false;
    SceneObject* o = art->gameObject();
    Image* mine = Picture(*o, "MyRank", "sprites/ui/cell_mine", {0, 0}, {540, 80});
    mine->preserveAspect = false;
    SceneObject* badge =
        Picture(*o, "RankNormal", "sprites/ui/rank_badge", {-225, 0}, {64, 64})->gameObject();
    // On the badge the label is centred in its parent; beside it, it gets the badge's own offset
    // of -225 from the row's middle, so the number lands in the same place either way.
    Text* rank = Label(rankOnBadge ? *badge : *o, rankOnBadge ? "Text" : "RankText",
                       rankOnBadge ? Vec2{0, 0} : Vec2{-225, 0}, {70, 56}, 30, kInk);
    rank->fontStyle = Text::FontStyle::Bold;
    Picture(*o, "RankTop", "UI/Sprites/rank_1th", {-225, 0}, {72, 72})->preserveAspect = true;
    Text* nick = Label(*o, "TextNick", {-40, 0}, {280, 56}, 28, kInk);
    nick->alignment = TextAnchor::MiddleLeft;
    // Nicknames are shown as typed, with markup in them not interpreted.
    nick->supportRichText = false;
    Text* score = Label(*o, "TextScore", {175, 0}, {160, 56}, 28, kPink);
    score->alignment = TextAnchor::MiddleRight;
    // Added once the children exist. None of them is passed to it, so check Cell before renaming
    // or moving one.
    o->AddComponent<Cell>();
    o->SetActive(false);
    return o;
}

template <class Cell>
RankingLayout RankingBoard(SceneObject& canvas, const std::string& name, bool rankOnBadge, bool scrolls) {
    SceneObject* panel = Panel(canvas, name);
    Shade(*panel, {0.16f, 0.08f, 0.14f, 0.55f});
    SceneObject* board = PanelKit::Board(*panel, "Board", {0, 0}, {640, 960});
    Picture(*board, "Ribbon", "sprites/ui/panel_ribbon", {0, 470}, {560, 120});
    GameLabel(*board, "Title", 18, {0, 480}, {400, 60}, 40, kWhite)->fontStyle = Text::FontStyle::Bold;
    SceneObject* list = Node(*board, "NetworkView", {0, -40}, {560, 700})->gameObject();
    // Rows past the list area are clipped; the lobby's whole list scrolls.
    list->AddComponent<RectMask>();
    RectTransform* rowsRect = Fill(*list, "Rows");
    SceneObject* rows = rowsRect->gameObject();
    if (scrolls) {
        // Hung from the top so that the rows grow downward. The 700 is a starting height that the
        // fitter replaces: eight rows of 80 with gaps of 8 take 696 and fit, nine take 784 and
        // scroll.
        rowsRect->SetAnchors({0, 1}, {1, 1});
        rowsRect->pivot = {0.5f, 1};
        rowsRect->sizeDelta = {0, 700};
        rows->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        list->AddComponent<ScrollRect>()->content = rowsRect;
    }
    auto* layout = rows->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    // The template goes on the board, outside rows, so the layout does not count it.
    SceneObject* cell = RowTemplate<Cell>(*board, rankOnBadge);
    SceneObject* offline = GameLabel(*board, "ErrorNetwork", 51, {0, 0}, {520, 120}, 32, kInk)->gameObject();
    return {panel, board, list, rows, cell, offline};
}

}  // namespace

SceneObject* BuildLobbyRankingPanel(SceneObject& canvas) {
    RankingLayout b = RankingBoard<LobbyRankingCell>(canvas, "LobbyRanking", false, true);
    auto* popup = b.panel->AddComponent<LobbyRankingPopup>();
    popup->cellParent = b.rows;
    popup->m_tempRankCell = b.cell;
    popup->m_goNetworkView = b.list;
    popup->m_goErrorNetwork = b.offline;
    SceneObject* none = GameLabel(*b.list, "NoRecord", 50, {0, 0}, {520, 80}, 30, kInk)->gameObject();
    none->SetActive(false);
    popup->m_goNoRecord = none;
    Text* nick = Label(*b.board, "MyNick", {0, 380}, {520, 44}, 28, kInk);
    popup->m_tx_myNick = nick;

    // Between the name and the list, each tab a half as wide as the rows: its radio, then its
    // label, shrunk where a language's name is long.
    constexpr float kTabRow = 334, kTabHeight = 46, kHalf = 260, kRadio = 48;
    // The strip is 540 wide like the rows and spans 311 to 357 in height, between the name, which
    // starts at 358, and the list, which ends at 310.
    SceneObject* tabs = Node(*b.board, "Tabs", {0, kTabRow}, {2 * kHalf + 20, kTabHeight})->gameObject();
    auto* group = tabs->AddComponent<ToggleGroup>();
    const int names[2] = {2, 3};
    // Lets a tab handler that outlives the popup see that it is gone.
    Ref<LobbyRankingPopup> self(popup);
    for (int i = 0; i < 2; ++i) {
        // The halves run from -270 to -10 and from 10 to 270. In the first, the radio is centred
        // on -246 and its label covers -212 to -10.
        float left = i == 0 ? -kHalf - 10 : 10;
        Toggle* t = Radio(*tabs, i == 0 ? "TabTimeAttack" : "TabInfinite", {left + kRadio / 2, 0}, kRadio);
        t->SetGroup(group);
        float labelLeft = left + kRadio + 10, labelWidth = kHalf - kRadio - 10;
        Text* label = GameLabel(*tabs, i == 0 ? "LabelTimeAttack" : "LabelInfinite", names[i],
                                {labelLeft + labelWidth / 2, 0}, {labelWidth, kTabHeight}, 28, kInk);
        label->alignment = TextAnchor::MiddleLeft;
        label->resizeTextForBestFit = true;
        // Raises the floor that GameLabel set, half of 28, to 18.
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = 28;
        (i == 0 ? popup->m_toggleTimeAttack : popup->m_toggleInfinite) = t;
        t->onValueChanged += [self, i](bool isOn) {
            if (!self) return;
            if (i == 0)
                self->OnClickTimeAttack(isOn);
            else
                self->OnClickInfinite(isOn);
        };
    }
    // The player's name under the list while it has no score on the board.
    Image* bottom = Picture(*b.board, "MyRankBottom", "sprites/ui/cell_mine", {0, -432}, {540, 64});
    // The cell art is stretched to 540 by 64, lower than a row's 80; it covers -464 to -400, clear
    // of the list area that ends at -390.
    bottom->preserveAspect = false;
    Text* myName = Label(*bottom->gameObject(), "MyName", {0, 0}, {480, 56}, 28, kInk);
    myName->supportRichText = false;
    bottom->gameObject()->SetActive(false);
    popup->m_goMyRankBottom = bottom->gameObject();
    popup->m_txtMyName = myName;
    RoundButton(*b.board, "BtnClose", "close", {285, 440}, 84,
                MakeAction(popup, &LobbyRankingPopup::OnClickBtn));
    return b.panel;
}

SceneObject* BuildResultRankingPanel(SceneObject& canvas) {
    RankingLayout b = RankingBoard<ResultRankCell>(canvas, "ResultRanking", true, false);
    // The list starts under the score and the new-record title.
    if (auto* area = b.list->GetComponent<RectTransform>()) {
        // Moves the top from 310 down to 250 and keeps the bottom at -390. Rows fills the list, so
        // it shrinks along; at 640 high seven rows fit, taking 608, and an eighth is cut.
        area->SetAnchoredPosition({0, -70});
        area->SetSize({560, 640});
    }
    auto* popup = b.panel->AddComponent<ResultRankingPopup>();
    popup->cellParent = b.rows;
    popup->m_tempRankCell = b.cell;
    popup->goNetworkView = b.list;
    popup->m_goErrorNetwork = b.offline;
    Text* score = Label(*b.board, "Score", {0, 370}, {520, 70}, 56, kPink);
    score->fontStyle = Text::FontStyle::Bold;
    popup->m_txtHighScore = score;
    SceneObject* best = LocalizedPicture(*b.board, "NewBest", "sprites/ui/title_newrecord_jp",
                                         "sprites/ui/title_newrecord_en", {0, 300})
                            ->gameObject();
    best->SetActive(false);
    popup->m_goBestScore = best;
    // The emphasis laid over the player's row once the list has settled.
    SceneObject* emphasis = Instantiate(*b.cell, b.list);
    // The copy is placed in the list rather than in rows, so the layout does not move it while the
    // list's mask still clips it.
    emphasis->name = "MyRankCell";
    emphasis->SetActive(false);
    popup->m_MyRankCell = emphasis->GetComponent<ResultRankCell>();
    RoundButton(*b.board, "BtnNext", "next", {0, -420}, 100,
                MakeAction(popup, &ResultRankingPopup::OnClickBtnNext));
    return b.panel;
}
