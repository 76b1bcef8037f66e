/*
 * Builds the tutorial caption shown over the play field and the paged how-to-play panels.
 * BuildTutorialPanel returns its parts to the caller in a TutorialPanel, while the paged ones go
 * through TextTutorial, which hands the pages to their popup.
 */
#include <vector>

#include "game/panels/TutorialPopup.h"
#include "game/panels/Tutorial_StrPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;

TutorialPanel BuildTutorialPanel(SceneObject& canvas) {
    // Touches pass through to the play field: nothing here is a raycast target.
    SceneObject* panel = Panel(canvas, "Tutorial");
    panel->AddComponent<TutorialPopup>();
    SceneObject* board = Board(*panel, "Caption", {0, 190}, {660, 120});
    TutorialPanel out;
    out.panel = panel;
    // The three steps fill the same rectangle, so the caller has to show them one at a time.
    out.step1 = GameLabel(*board, "Step1", 60, {0, 0}, {620, 96}, 30, kInk);
    out.step2 = GameLabel(*board, "Step2", 61, {0, 0}, {620, 96}, 30, kInk);
    out.step3 = GameLabel(*board, "Step3", 62, {0, 0}, {620, 96}, 30, kInk);
    Text* hand = Label(*panel, "Hand", {0, 340}, {120, 90}, 72, kPink);
    hand->SetText("▼");
    out.hand = hand->gameObject();
    return out;
}

namespace {

struct Page {
    const char* art;
    int text;
};

// Pages of pictures with a line each; a touch anywhere turns the page, the last one closes.
SceneObject* TextTutorial(SceneObject& canvas, const std::string& name, const std::vector<Page>& pages) {
    SceneObject* panel = Panel(canvas, name);
    auto* popup = panel->AddComponent<Tutorial_StrPopup>();
    Image* shade = Shade(*panel, {0.16f, 0.08f, 0.14f, 0.55f});
    // The handler sits on the full-screen shade, which is what makes a touch anywhere count.
    shade->gameObject()->AddComponent<Button>()->onClick += MakeAction(popup, &Tutorial_StrPopup::OnClickBtn);
    SceneObject* board = Board(*panel, "Board", {0, 40}, {620, 860});
    for (size_t i = 0; i < pages.size(); ++i) {
        SceneObject* page = Fill(*board, "Page" + std::to_string(i + 1))->gameObject();
        PagePicture(*page, pages[i].art, {0, 110}, {520, 560});
        GameLabel(*page, "Text", pages[i].text, {0, -265}, {540, 140}, 30, kInk);
        // Every page starts hidden, the first one too, so nothing shows until the popup turns a
        // page on. The list keeps the order of pages, and index 0 is named "Page1".
        page->SetActive(false);
        popup->mListGoTutorialStr.emplace_back(page);
    }
    // Its top edge is at y -419, 29 below the main board, which ends at -390.
    SceneObject* hint = Board(*panel, "HintBoard", {0, -455}, {440, 72});
    GameLabel(*hint, "Hint", 35, {0, 4}, {400, 44}, 28, kInk);
    return panel;
}

}  // namespace

SceneObject* BuildTutorialTimeAttackPanel(SceneObject& canvas) {
    return TextTutorial(canvas, "Tutorial_TimeAttack", {{"timeattack_1", 63}, {"classic_2", 64}});
}

SceneObject* BuildTutorialInfinitePanel(SceneObject& canvas) {
    return TextTutorial(canvas, "Tutorial_Infinite", {{"classic_5", 65}, {"home", 66}, {"infinite_1", 67}});
}
