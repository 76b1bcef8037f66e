/*
 * Builds the templates of the first-start consent flow: the birth date form, the wheel date picker
 * with its cell, and two versions of the terms page. The form and the pages start from PopupRoot,
 * which sets their tags, and then store their controls in the popup's fields; no click is bound
 * here. Both pages share ConsentPage and differ in the bodies a callback adds, text scrolls or web
 * views, and in the web version's network alerts.
 */
#include <memory>
#include <string>

#include "brimwell/WebView/BWWebView.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "game/gdpr/BWDatePickerDialog.h"
#include "game/gdpr/BWDateTimePickerAdapter.h"
#include "game/gdpr/GDPRTerms.h"
#include "game/gdpr/GDPRTermsWeb.h"
#include "game/gdpr/InputBirthDate.h"
#include "game/scenes/ConsentTemplates.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;
using namespace TillowPackage::GDPR;

namespace {

constexpr float kCellHeight = 80;
// An odd number, so one cell can sit exactly in the middle of a wheel; 5 cells of 80 make it 400
// tall.
constexpr int kCellsInView = 5;
const Color kField = Color::FromRGBA8(255, 234, 243);
const Color kHint = Color::FromRGBA8(170, 140, 160);

// A candy button labelled from the framework's string table.
Button* ConsentButton(SceneObject& parent, const std::string& name, const std::string& colour, int labelId,
                      Vec2 centre, Vec2 size) {
    // The picture is stretched to the given size and made to take touches, which the button
    // depends on. The label is inset by 40 and 24 units: a 360 x 144 button leaves 320 x 120 for
    // its text.
    Image* img = Picture(parent, name, "sprites/ui/btn_" + colour, centre, size);
    img->preserveAspect = false;
    img->raycastTarget = true;
    auto* button = img->gameObject()->AddComponent<Button>();
    Text* label =
        FrameworkLabel(*img->gameObject(), "Label", labelId, {0, 4}, {size.x - 40, size.y - 24}, 36, kWhite);
    label->fontStyle = Text::FontStyle::Bold;
    return button;
}

// A popup root of the consent group on the lowest layer, so messages show above it.
template <class Popup>
std::unique_ptr<SceneObject> PopupRoot(const std::string& name, Popup*& popup) {
    // The popup argument is an output that also lets the template type be deduced. It points into
    // the returned root, so it is valid only as long as that object lives.
    auto root = SceneObject::CreateTemplate(name);
    root->AddComponent<RectTransform>()->Stretch();
    popup = root->AddComponent<Popup>();
    popup->canvasTag = "UI";
    popup->groupTag = "GDPR";
    popup->popupTag = name;
    return root;
}

std::unique_ptr<SceneObject> BirthDatePopup() {
    InputBirthDate* popup = nullptr;
    auto root = PopupRoot("InputBirthDate", popup);
    Backdrop(*root, {0.2f, 0.1f, 0.18f, 0.6f});
    SceneObject* board = Board(*root, "Board", {0, 0}, {640, 620});
    FrameworkLabel(*board, "TXT_Title", 20004, {0, 230}, {560, 70}, 44, kInk)->fontStyle =
        Text::FontStyle::Bold;
    FrameworkLabel(*board, "TXT_Desc", 20002, {0, 150}, {560, 70}, 30, kInk);
    // "Default" and "TXT_Date" share one centre and size inside this field, the hint standing
    // where the chosen date is written. The popup holds both, as they would overlap if shown
    // together.
    RectTransform* field = Node(*board, "BTN_SelectDate", {0, 20}, {480, 120});
    auto* fill = field->gameObject()->AddComponent<Image>();
    fill->color = kField;
    popup->selectDateButton = field->gameObject()->AddComponent<Button>();
    Text* hint = FrameworkLabel(*field->gameObject(), "Default", 20003, {0, 0}, {440, 100}, 34, kHint);
    popup->defaultDateObj = hint->gameObject();
    popup->dateText = Label(*field->gameObject(), "TXT_Date", {0, 0}, {440, 100}, 52, kInk);
    popup->confirmButton = ConsentButton(*board, "BTN_Confirm", "pink", 20005, {0, -190}, {360, 144});
    return root;
}

// One wheel: a masked vertical list of cells, kCellsInView tall.
BWDateTimePickerAdapter* Wheel(SceneObject& parent, const std::string& name, float x, float width,
                               MyParams::ValueType type) {
    // The wheel is centred 40 below the board's middle, like the band, and its background is fully
    // transparent so the band shows through. The item height has to stay kCellHeight, or the
    // middle cell no longer matches the band.
    SceneObject* o =
        ScrollView(parent, name, {x, -40}, {width, kCellHeight * kCellsInView}, {1, 1, 1, 0})->gameObject();
    o->AddComponent<RecyclingList>()->itemHeight = kCellHeight;
    auto* adapter = o->AddComponent<BWDateTimePickerAdapter>();
    adapter->_params.type = type;
    return adapter;
}

std::unique_ptr<SceneObject> DatePicker() {
    auto root = SceneObject::CreateTemplate("DatePicker");
    root->AddComponent<RectTransform>()->Stretch();
    auto* dialog = root->AddComponent<BWDatePickerDialog>();
    Backdrop(*root, {0.2f, 0.1f, 0.18f, 0.4f});
    SceneObject* board = Board(*root, "Board", {0, -250}, {700, 660});
    dialog->cancleButton = ConsentButton(*board, "BTN_Cancel", "gray", 20006, {-180, 250}, {250, 100});
    dialog->doneButton = ConsentButton(*board, "BTN_Done", "pink", 20007, {180, 250}, {250, 100});
    // Covers y from -80 to 0, just where the middle cell of a resting wheel lies. It is added
    // before the wheels so that it is drawn behind them.
    auto* band = Node(*board, "Band", {0, -40}, {640, kCellHeight})->gameObject()->AddComponent<Image>();
    band->color = kField;
    band->raycastTarget = false;
    // Month, day, year, as the date reads; the month wheel comes first so it rests before the
    // year wheel asks for its value.
    FrameworkLabel(*board, "TXT_Month", 20008, {-200, 190}, {200, 40}, 26, kHint);
    FrameworkLabel(*board, "TXT_Day", 20009, {-15, 190}, {150, 40}, 26, kHint);
    FrameworkLabel(*board, "TXT_Year", 20010, {185, 190}, {220, 40}, 26, kHint);
    dialog->MonthAdapter = Wheel(*board, "Month", -200, 200, MyParams::ValueType::Month);
    dialog->DayAdapter = Wheel(*board, "Day", -15, 150, MyParams::ValueType::Number);
    dialog->YearAdapter = Wheel(*board, "Year", 185, 220, MyParams::ValueType::Number);
    return root;
}

// One row of a wheel, given neither text nor size here. It ignores touches so that a drag starting
// on a value reaches the list beneath.
std::unique_ptr<SceneObject> DatePickerCell() {
    auto root = SceneObject::CreateTemplate("DatePickerCell");
    root->AddComponent<RectTransform>();
    auto* text = root->AddComponent<Text>();
    text->fontSize = 44;
    text->color = kInk;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return root;
}

// The consent page around its two bodies (scroll views or pages), which `bodies` adds at the
// terms' and the privacy policy's places.
template <class Popup, class Bodies>
std::unique_ptr<SceneObject> ConsentPage(const std::string& name, Bodies bodies) {
    Popup* popup = nullptr;
    auto root = PopupRoot(name, popup);
    Backdrop(*root, kCream);
    FrameworkLabel(*root, "TXT_Header", 20101, {0, 590}, {680, 60}, 30, kInk);
    popup->termsTitle = Label(*root, "TXT_TermsTitle", {0, 520}, {680, 60}, 38, kPink);
    popup->termsTitle->fontStyle = Text::FontStyle::Bold;
    popup->privacyPolicyTitle = Label(*root, "TXT_PrivacyTitle", {0, 70}, {680, 60}, 38, kPink);
    popup->privacyPolicyTitle->fontStyle = Text::FontStyle::Bold;
    // Each body is 370 tall: the terms fill y from 110 to 480 and the privacy policy from -340 to
    // 30, each just below its title. A change of size means moving the titles and the description
    // too.
    bodies(*root, *popup, Vec2{0, 295}, Vec2{0, -155}, Vec2{690, 370});
    popup->privacyPolicyDesc = Label(*root, "TXT_PrivacyDesc", {0, -395}, {680, 90}, 26, kInk);
    // Start lies across the same row as Decline and Agree and would cover parts of both, so the
    // layout works only while the popup shows either the pair or Start.
    popup->cancleButton = ConsentButton(*root, "BTN_Decline", "gray", 20105, {-175, -540}, {320, 128});
    popup->agreeButton = ConsentButton(*root, "BTN_Agree", "pink", 20104, {175, -540}, {320, 128});
    popup->startButton = ConsentButton(*root, "BTN_Start", "pink", 20106, {0, -540}, {360, 144});
    return root;
}

std::unique_ptr<SceneObject> TermsPopup() {
    return ConsentPage<GDPRTerms>("GDPRTerms", [](SceneObject& root, GDPRTerms& popup, Vec2 terms,
                                                  Vec2 privacy, Vec2 size) {
        popup.termsOfUseScroll = TextScroll(root, "TermsOfUse", terms, size, popup.termsOfUseText);
        popup.privacyPolicyScroll = TextScroll(root, "PrivacyPolicy", privacy, size, popup.privacyPolicyText);
    });
}

// A page over the rectangle, shown by the web view when the popup starts.
Ref<Brimwell::BWWebView> Page(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    RectTransform* r = Node(parent, name, centre, size);
    r->gameObject()->AddComponent<Image>()->color = kWhite;
    return r->gameObject()->AddComponent<Brimwell::BWWebView>();
}

// A banner over the buttons, hidden until the alert shows it.
Ref<SceneObject> Alert(SceneObject& parent, const std::string& name) {
    // Spans y from -495 to -345, so it covers the privacy description and the top edge of the
    // buttons. WebTermsPopup adds the alerts once the page is complete, which puts them above it.
    SceneObject* board = Board(parent, name, {0, -420}, {620, 150});
    FrameworkLabel(*board, "TXT_Alert", 20107, {0, 0}, {560, 110}, 28, kInk);
    board->SetActive(false);
    return board;
}

std::unique_ptr<SceneObject> WebTermsPopup() {
    auto root = ConsentPage<GDPRTermsWeb>(
        "GDPRTermsWeb", [](SceneObject& page, GDPRTermsWeb& popup, Vec2 terms, Vec2 privacy, Vec2 size) {
            popup.termsWebView = Page(page, "TermsOfUse", terms, size);
            popup.privacyPolicyWebView = Page(page, "PrivacyPolicy", privacy, size);
        });
    // ConsentPage keeps its popup pointer to itself, so the component is looked up again on the
    // finished root.
    auto* popup = root->GetComponent<GDPRTermsWeb>();
    popup->networkAlertForAgree = Alert(*root, "NetworkAlertForAgree");
    popup->networkAlertForStart = Alert(*root, "NetworkAlertForStart");
    return root;
}

}  // namespace

// The maker functions themselves are registered, not finished objects, so building is left to the
// registry. This has to run before the flow asks for any of these names.
void RegisterConsentTemplates() {
    Resources::RegisterTemplate("GDPR/InputBirthDate", BirthDatePopup);
    Resources::RegisterTemplate("GDPR/DatePicker", DatePicker);
    Resources::RegisterTemplate("GDPR/DatePickerCell", DatePickerCell);
    Resources::RegisterTemplate("GDPR/GDPRTerms", TermsPopup);
    Resources::RegisterTemplate("GDPR/GDPRTermsWeb", WebTermsPopup);
    // The terms' privacy link opens a viewer over the consent.
    RegisterTermsViewerTemplates();
}
