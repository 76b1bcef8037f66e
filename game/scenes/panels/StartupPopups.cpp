/*
 * Registers the splash screen and the common message popup as templates. Each builder starts from
 * PopupRoot, adds the visible parts and stores references to them in the popup component, then
 * hands the finished tree over as a unique_ptr. RegisterStartupPopupTemplates has to run before
 * either template is requested by its key.
 */
#include "brimwell/Localization/LocalizationTextBase.h"
#include "game/panels/CommonPopup.h"
#include "game/panels/SplashPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;

namespace {

// A full-layer popup root of the framework's stack, in the given layer.
template <class Popup>
std::unique_ptr<SceneObject> PopupRoot(const std::string& name, const std::string& canvasTag, Popup*& popup) {
    // The returned pointer owns the whole tree, while popup is only a borrowed pointer into it and
    // is valid as long as the root lives. Its type selects the component to add.
    auto root = SceneObject::CreateTemplate(name);
    root->AddComponent<RectTransform>()->Stretch();
    popup = root->AddComponent<Popup>();
    popup->canvasTag = canvasTag;
    return root;
}

// The logo on the game's backdrop colour; the connect button stays hidden.
std::unique_ptr<SceneObject> SplashTemplate() {
    SplashPopup* popup = nullptr;
    auto root = PopupRoot("SplashPopup", "UI", popup);
    Backdrop(*root, kCream);
    // Starts with the English logo; both language sprites are stored below, so the popup can swap
    // them on this image.
    Image* logo = Picture(*root, "Img_Logo", "sprites/ui/logo_en", {0, 120});
    popup->mImgLogo = logo;
    popup->mSpriteLogoEn = Sprite::Load("sprites/ui/logo_en");
    popup->mSpriteLogoJp = Sprite::Load("sprites/ui/logo_jp");
    Button* connect = TextButton(*root, "Btn_Connect", "pink", 36, {0, -380}, {300, 120}, {});
    popup->_connectButton = connect->gameObject();
    return root;
}

// A board with an optional title row, the message, a round close button and cancel and confirm.
std::unique_ptr<SceneObject> CommonPopupTemplate() {
    CommonPopup* popup = nullptr;
    auto root = PopupRoot("CommonPopup", "CommonPopup", popup);
    Backdrop(*root, {0, 0, 0, 0.55f});
    SceneObject* board = Board(*root, "Popup", {0, 0}, {620, 500});
    // The title text sits inside its own row object, so switching goTitle off removes the text
    // with it.
    RectTransform* titleRow = Node(*board, "Title", {0, 175}, {540, 70});
    popup->goTitle = titleRow->gameObject();
    popup->_title = Label(*titleRow->gameObject(), "Txt_Title", {0, 0}, {540, 70}, 40, kInk);
    popup->_title->fontStyle = Text::FontStyle::Bold;
    popup->_message = Label(*board, "Txt_Message", {0, 40}, {540, 200}, 32, kInk);
    popup->goBtnClose = RoundButton(*board, "Btn_Close", "close", {275, 215}, 84, {})->gameObject();
    // The shown buttons stay centred: a lone confirm sits in the middle, not where it pairs with cancel.
    SceneObject* buttons = Node(*board, "Buttons", {0, -165}, {540, 100})->gameObject();
    // The row places the buttons, so their own {0, 0} centres don't matter. Both together need 250
    // + 20 + 250 = 520 of the 540 available; wider buttons would overflow.
    auto* row = buttons->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    popup->goBtnCancel = TextButton(*buttons, "Btn_Cancel", "gray", 39, {0, 0}, {250, 100}, {})->gameObject();
    Button* confirm = TextButton(*buttons, "Btn_Confirm", "pink", 36, {0, 0}, {250, 100}, {});
    popup->goBtnConfirm = confirm->gameObject();
    // Relies on TextButton calling its text child "Label" and giving it a LocalizationText, since
    // the result of Find is used directly.
    popup->_confirmLabel =
        confirm->gameObject()->Find("Label")->GetComponent<Brimwell::Localization::LocalizationText>();
    return root;
}

}  // namespace

void RegisterStartupPopupTemplates() {
    Resources::RegisterTemplate(SplashPopup::kTemplate, SplashTemplate);
    Resources::RegisterTemplate(CommonPopup::kTemplate, CommonPopupTemplate);
}
