/*
 * Builds the common dialogs in code and registers the builders under resource addresses. Root
 * makes what the dialogs share: the backdrop, the close clip and the popup component tied to its
 * animation driver. TwoButton and ThreeButton then add the panel, labels and buttons and store
 * them in the popup's fields. Object names matter here, because the popup classes find their
 * buttons by path when they wake. LoadAddress hands out the templates of a fixed list of
 * addresses.
 */
#include "framework/ui/HCCommonPopupTemplates.h"

#include <memory>

#include "framework/sound/HCSoundHelpers.h"
#include "framework/ui/HCCommonPopup2Btn.h"
#include "framework/ui/HCCommonPopup3Btn.h"
#include "framework/util/HCSafeArea.h"
#include "platform/anim/Animation.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace HALCY::Common {
namespace {

// Register picks these by index, so their order decides which dialog an address gives: 0 and 1 are
// two-button sheets, 2 is the configurable dialog.
constexpr const char* kAddresses[] = {"Assets/ArtAssets/UI/Prefab/Common/Common_Mainhome_Popup",
                                      "Assets/ArtAssets/UI/Prefab/Common/Common_Popup",
                                      "Assets/ArtAssets/UI/Prefab/Common/Common_Popup_System"};
// Registered like the others but not part of kAddresses, so LoadAddress returns null for it.
constexpr const char* kEnvelop = "UI/Prefab/Common/Common_Popup_System_Envelop";

const Color kInk = Color::FromRGBA8(51, 51, 64);
const Color kPanel = Color::FromRGBA8(255, 255, 255);
const Color kConfirm = Color::FromRGBA8(86, 192, 246);
const Color kCancel = Color::FromRGBA8(199, 199, 209);

// Both anchors are the same point, so the box keeps its size when the parent changes and position
// is an offset from that point: {0.5, 0} is the bottom centre of the parent, {1, 1} its top right
// corner.
RectTransform* Box(SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* r = RectTransform::Create(parent, name);
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(position);
    r->SetSize(size);
    return r;
}

Image* Fill(RectTransform* r, Color color) {
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(SceneObject* parent, const std::string& name, int size, Color color) {
    RectTransform* r = RectTransform::Create(parent, name);
    r->Stretch(16);
    auto* text = r->gameObject()->AddComponent<Text>();
    text->fontSize = size;
    text->color = color;
    text->alignment = TextAnchor::MiddleCenter;
    return text;
}

// A coloured button with a label child; returns the label.
Text* MakeButton(SceneObject* parent, const std::string& name, const std::string& labelName, Vec2 position,
                 float width, Color color) {
    RectTransform* r = Box(parent, name, {0.5f, 0.5f}, position, {width, 96});
    Fill(r, color);
    r->gameObject()->AddComponent<Button>();
    // Added to each button made here, so dialogs need no sound set-up of their own. The backdrop
    // and the close button are built without MakeButton and do not get it.
    r->gameObject()->AddComponent<HCButtonSoundHelper>();  // the framework's default click
    return Label(r->gameObject(), labelName, 34, Color::white());
}

// The root of a dialog: full layer, a dimmed backdrop that takes taps, and the close clip
// (the whole dialog shrinks a little and fades out).
template <class Popup>
std::unique_ptr<SceneObject> Root(const std::string& name, Popup*& popup, Button*& dim) {
    auto root = SceneObject::CreateTemplate(name);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<CanvasGroup>();
    auto* anim = root->AddComponent<Animation>();
    // The only clip is the close clip, which has to wait until StartCloseAni plays it.
    anim->playAutomatically = false;
    AnimationClip close(HCCommonPopupAniEvent::kCloseClip);
    // The empty path means the root itself, so the backdrop fades along with the panel. From 0 to
    // 0.2 the scale goes from 1 to 0.9 and the alpha from 1 to 0. The clip's name must be
    // kCloseClip, as the driver plays it and recognises its end by that name.
    close.Scale("", 0, {1, 1, 1}).Scale("", 0.2f, {0.9f, 0.9f, 1}).Alpha("", 0, 1).Alpha("", 0.2f, 0);
    anim->AddClip(close);
    auto* ani = root->AddComponent<HCCommonPopupAniEvent>();
    popup = root->AddComponent<Popup>();
    popup->canvasTag = "CommonPopup";
    // This link makes the buttons close through the animation; with it empty, they would close the
    // popup at once.
    popup->mCloseEvent = ani;
    RectTransform* shade = RectTransform::Create(root.get(), "Dim");
    shade->Stretch();
    Fill(shade, {0, 0, 0, 0.6f});
    // The backdrop covers the whole screen, notch and all.
    shade->gameObject()->AddComponent<HCDoNotSafeArea>();
    // Handed back through dim so that the caller decides what a tap on the backdrop does.
    dim = shade->gameObject()->AddComponent<Button>();
    return root;
}

// A bottom sheet with a title, a message and a confirm and a cancel button.
std::unique_ptr<SceneObject> TwoButton(const std::string& name, bool mainhome) {
    HCCommonPopup2Btn* popup = nullptr;
    Button* dim = nullptr;
    auto root = Root(name, popup, dim);
    // The panel's name, the row's "N_BTN" and the two button names below together form
    // kConfirmButton and kCancelButton. Renaming one of them here leaves its button without a
    // handler. The main home variant differs only in sitting 50 higher, at 300 instead of 250.
    RectTransform* panel = Box(root.get(), "N_Popup", {0.5f, 0}, {0, mainhome ? 300.f : 250.f}, {690, 460});
    Fill(panel, kPanel);
    RectTransform* title = Box(panel->gameObject(), "Title", {0.5f, 1}, {0, -60}, {640, 80});
    popup->mainTitle = Label(title->gameObject(), "TXT_Title", 40, kInk);
    popup->mainTitle->fontStyle = Text::FontStyle::Bold;
    RectTransform* message = Box(panel->gameObject(), "Message", {0.5f, 0.5f}, {0, 30}, {640, 180});
    popup->subTitle = Label(message->gameObject(), "TXT_Message", 32, kInk);
    RectTransform* row = Box(panel->gameObject(), "N_BTN", {0.5f, 0}, {0, 80}, {640, 96});
    // The buttons are 330 apart and 300 wide, which leaves a gap of 30 between them within the 640
    // wide row.
    popup->cancelButtonText =
        MakeButton(row->gameObject(), "BTN_Cancel", "TXT_Cancel", {-165, 0}, 300, kCancel);
    popup->okButtonText =
        MakeButton(row->gameObject(), "BTN_Confirm", "TXT_Confirm", {165, 0}, 300, kConfirm);
    return root;
}

// A centred dialog with a titled and an untitled layout and an OK row and a yes/no row.
std::unique_ptr<SceneObject> ThreeButton(const std::string& name) {
    HCCommonPopup3Btn* popup = nullptr;
    Button* dim = nullptr;
    auto root = Root(name, popup, dim);
    // Only stored here; SetPopup adds the cancel handler to it and to m_TopButton.
    popup->m_DimButton = dim;
    RectTransform* panel = Box(root.get(), "Panel", {0.5f, 0.5f}, {0, 0}, {620, 480});
    Fill(panel, kPanel);

    // The titled and untitled layouts both stretch over the same panel, so they overlap until
    // SetPopup shows one and hides the other.
    RectTransform* titled = RectTransform::Create(panel->gameObject(), "Title");
    titled->Stretch();
    RectTransform* title = Box(titled->gameObject(), "Title", {0.5f, 1}, {0, -60}, {560, 80});
    popup->m_title = Label(title->gameObject(), "TXT_Title", 40, kInk);
    popup->m_title->fontStyle = Text::FontStyle::Bold;
    RectTransform* message = Box(titled->gameObject(), "Message", {0.5f, 0.5f}, {0, 20}, {560, 200});
    popup->m_message = Label(message->gameObject(), "TXT_Message", 32, kInk);
    RectTransform* untitled = RectTransform::Create(panel->gameObject(), "NoTitle");
    untitled->Stretch();
    RectTransform* only = Box(untitled->gameObject(), "Message", {0.5f, 0.5f}, {0, 50}, {560, 260});
    popup->m_noTitleMessage = Label(only->gameObject(), "TXT_Message", 32, kInk);

    RectTransform* top = Box(panel->gameObject(), "BTN_Close", {1, 1}, {-44, -44}, {64, 64});
    Fill(top, kCancel);
    popup->m_TopButton = top->gameObject()->AddComponent<Button>();
    Label(top->gameObject(), "TXT_X", 34, Color::white())->SetText("×");

    // The two rows share one place and size, as only one of them is shown at a time.
    RectTransform* ok = Box(panel->gameObject(), "OK", {0.5f, 0}, {0, 80}, {560, 96});
    MakeButton(ok->gameObject(), "Btn_Y", "TXT_Y", {0, 0}, 360, kConfirm);
    RectTransform* yesNo = Box(panel->gameObject(), "YesNo", {0.5f, 0}, {0, 80}, {560, 96});
    // The button and label names are the paths that Awake and SetPopup look up within the row.
    // Here the buttons are 280 apart and 260 wide, a gap of 20.
    MakeButton(yesNo->gameObject(), "BTN_N", "TXT_N", {-140, 0}, 260, kCancel);
    MakeButton(yesNo->gameObject(), "BTN_Y", "TXT_Y", {140, 0}, 260, kConfirm);

    // The maps need an entry for each type a caller may ask for: SetPopup hides all the layouts or
    // rows when the type has none.
    popup->m_popupObj[HCUIPopup::ePopupType::Title] = titled->gameObject();
    popup->m_popupObj[HCUIPopup::ePopupType::NoTitle] = untitled->gameObject();
    popup->m_buttonObj[HCUIPopup::eButtonType::OK] = ok->gameObject();
    popup->m_buttonObj[HCUIPopup::eButtonType::YesNo] = yesNo->gameObject();
    return root;
}

}  // namespace

void HCCommonPopupTemplates::Register() {
    // Registers functions rather than finished objects; each call of one builds a new template and
    // passes its ownership to the caller. This must run before LoadAddress can find a template.
    Resources::RegisterTemplate(kAddresses[0], [] { return TwoButton("Common_Mainhome_Popup", true); });
    Resources::RegisterTemplate(kAddresses[1], [] { return TwoButton("Common_Popup", false); });
    Resources::RegisterTemplate(kAddresses[2], [] { return ThreeButton("Common_Popup_System"); });
    Resources::RegisterTemplate(kEnvelop, [] { return ThreeButton("Common_Popup_System_Envelop"); });
}

SceneObject* HCCommonPopupTemplates::LoadAddress(const std::string& address) {
    // Takes exact matches only. Any other address gives null without asking Resources, so the
    // caller has to check the result.
    for (const char* a : kAddresses)
        if (address == a) return Resources::LoadTemplate(address);
    return nullptr;
}

}  // namespace HALCY::Common
