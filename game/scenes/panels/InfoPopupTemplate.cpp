/*
 * Builds the info popup as a stand-alone template: a board with a set of picture pages for each of
 * three game modes, a row for page dots and three round buttons. The pages are created hidden and
 * go, with the dot samples and the buttons, to the InfoPopup component through its fields; nothing
 * here chooses a page or handles a tap. The caller owns the returned root and, with it, the whole
 * tree.
 */
#include <vector>

#include "game/panels/InfoPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;

namespace {

// One page: art is a name for PagePicture, while title and text are string ids for the labels'
// localization component, not the words themselves.
struct Page {
    const char* art;
    int title;
    int text;
};

// Page objects are numbered from 1, so the group "Classic" gives Classic1 to Classic6, and the
// returned list keeps the order of the input.
std::vector<Ref<SceneObject>> Pages(SceneObject& board, const std::string& group,
                                    const std::vector<Page>& pages) {
    std::vector<Ref<SceneObject>> out;
    for (size_t i = 0; i < pages.size(); ++i) {
        SceneObject* page = Fill(board, group + std::to_string(i + 1))->gameObject();
        Text* title = GameLabel(*page, "Title", pages[i].title, {0, 330}, {520, 50}, 34, kPink);
        title->fontStyle = Text::FontStyle::Bold;
        PagePicture(*page, pages[i].art, {0, 50}, {460, 496});
        GameLabel(*page, "Text", pages[i].text, {0, -275}, {540, 130}, 28, kInk);
        page->SetActive(false);
        out.emplace_back(page);
    }
    return out;
}

Image* Dot(SceneObject& parent, const std::string& name, Color color) {
    Image* dot = Picture(parent, name, "sprites/ui/page_dot", {0, 0}, {22, 22});
    dot->color = color;
    return dot;
}

}  // namespace

std::unique_ptr<SceneObject> BuildInfoPopupTemplate() {
    std::unique_ptr<SceneObject> root = SceneObject::CreateTemplate("InfoPopup");
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<Image>()->color = {0, 0, 0, 0};  // keeps touches from the play field
    auto* popup = root->AddComponent<InfoPopup>();

    SceneObject* board = Board(*root, "Board", {0, -10}, {640, 1000});
    Picture(*board, "Ribbon", "sprites/ui/panel_ribbon", {0, 490}, {560, 120});
    GameLabel(*board, "Title", 70, {0, 500}, {400, 60}, 40, kWhite)->fontStyle = Text::FontStyle::Bold;

    // Each picture shows what its page tells; the closing page of a timed or stage game is the end line.
    popup->listInfoGoImgClassic = Pages(*board, "Classic",
                                        {{"classic_1", 71, 72},
                                         {"classic_3", 73, 74},
                                         {"classic_4", 75, 76},
                                         {"classic_4", 77, 78},
                                         {"infinite_2", 17, 79},
                                         {"classic_5", 22, 80}});
    popup->listInfoGoImg =
        Pages(*board, "TimeAttack", {{"timeattack_1", 2, 63}, {"classic_2", 2, 64}, {"classic_5", 22, 80}});
    popup->listInfoGoImgInfinite =
        Pages(*board, "Infinite", {{"classic_5", 3, 65}, {"home", 3, 66}, {"infinite_1", 3, 67}});

    SceneObject* dots = Node(*board, "PageDots", {0, -410}, {300, 30})->gameObject();
    auto* row = dots->AddComponent<HorizontalLayoutGroup>();
    // Six dots of 22 points with five gaps of 14 take 202 of the row's 300 points.
    row->spacing = 14;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    popup->goPageDotRoot = dots;
    // The two samples sit on the board rather than in the dot row, so the layout group does not
    // count them as dots.
    popup->goPageDotOn = Dot(*board, "DotOn", kPink)->gameObject();
    popup->goPageDotOff = Dot(*board, "DotOff", Color::FromRGBA8(214, 196, 208))->gameObject();

    // The empty actions make RoundButton attach no click handler; the buttons are only stored in
    // the popup's fields.
    popup->btn_prev = RoundButton(*board, "BtnPrev", "prev", {-230, -410}, 88, {});
    popup->btn_next = RoundButton(*board, "BtnNext", "next", {230, -410}, 88, {});
    popup->btn_close = RoundButton(*board, "BtnClose", "close", {285, 470}, 84, {});
    return root;
}
