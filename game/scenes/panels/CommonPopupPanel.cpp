#include "game/panels/MergeCommonPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;

// The message board: its text at "Popup/Txt_Contents", OK to confirm and a round button that only
// closes. The dimming behind it is the play scene's fade image.
SceneObject* BuildCommonPopupPanel(SceneObject& canvas) {
    SceneObject* panel = Panel(canvas, "CommonPopup");
    auto* popup = panel->AddComponent<MergeCommonPopup>();
    Shade(*panel, {0, 0, 0, 0});  // takes the touches that miss the board
    SceneObject* board = Board(*panel, "Popup", {0, 0}, {600, 440});
    Text* content = Label(*board, "Txt_Contents", {0, 55}, {520, 220}, 34, kInk);
    content->resizeTextMinSize = 20;
    TextButton(*board, "BtnOK", "pink", 36, {0, -140}, {250, 100},
               MakeAction(popup, &MergeCommonPopup::OnClickOK));
    RoundButton(*board, "BtnClose", "close", {265, 185}, 84,
                MakeAction(popup, &MergeCommonPopup::OnClickClose));
    return panel;
}
