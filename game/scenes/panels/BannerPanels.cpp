#include "game/panels/GameOverPopup.h"
#include "game/panels/TimesUpPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;
using namespace PanelKit;

namespace {

// A lettered title over the dimmed play field; a touch anywhere moves on.
template <class Popup>
SceneObject* Banner(SceneObject& canvas, const std::string& name, const std::string& title) {
    SceneObject* panel = Panel(canvas, name);
    auto* popup = panel->AddComponent<Popup>();
    Image* shade = Shade(*panel, {0.16f, 0.08f, 0.14f, 0.45f});
    shade->gameObject()->AddComponent<Button>()->onClick += MakeAction(popup, &Popup::OnClickBtn);
    LocalizedPicture(*panel, "Title", "sprites/ui/title_" + title + "_jp",
                     "sprites/ui/title_" + title + "_en", {0, 60});
    // On a board of its own: over a colourful pile, white letters are lost.
    SceneObject* hint = Board(*panel, "HintBoard", {0, -70}, {440, 72});
    GameLabel(*hint, "Hint", 35, {0, 4}, {400, 44}, 28, kInk);
    return panel;
}

}  // namespace

SceneObject* BuildGameOverPanel(SceneObject& canvas) {
    return Banner<GameOverPopup>(canvas, "GameOver", "gameover");
}
SceneObject* BuildTimesUpPanel(SceneObject& canvas) {
    return Banner<TimesUpPopup>(canvas, "TimesUp", "timesup");
}
