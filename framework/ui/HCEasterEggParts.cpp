/*
 * Builds the developer menu's canvas, button and popup templates in code and gives their copies
 * their behaviour. Register ties each builder to a resource address, from which the menu loads and
 * copies it. The popup builder stores references to its parts in the popup component, and the two
 * Init methods then fill the texts, bind the buttons and size the scrolling areas. Confirm and
 * send popups share one template and differ in whether the field area is used. Either way a button
 * press ends in ClosePopup, which tells the menu and destroys the popup.
 */
#include "framework/ui/HCEasterEggParts.h"

#include <algorithm>
#include <memory>

#include "framework/util/HCUtility.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace HALCY::Common {
namespace {

constexpr float kRow = 90;
constexpr int kSortingOrder = 29000;  // above the popup layers, below the console
const Color kPanel{0.12f, 0.12f, 0.15f, 0.96f};
const Color kButton{0.2f, 0.36f, 0.58f, 1};

// Makes a strip that hangs from the parent's top edge and spans its full width: with both anchors
// on the top edge, a width delta of 0 means as wide as the parent. Height 0 suits strips whose
// height is set later by a fitter or by SetSize.
RectTransform* Child(SceneObject* parent, const std::string& name, float height = 0) {
    RectTransform* r = RectTransform::Create(parent, name);
    r->SetAnchors({0, 1}, {1, 1});
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, height};
    return r;
}

Text* Label(RectTransform* r, int size, TextAnchor alignment) {
    auto* t = r->gameObject()->AddComponent<Text>();
    t->fontSize = size;
    t->color = Color::white();
    t->alignment = alignment;
    // Titles and contents come from callers, so markup in them is shown as plain characters.
    t->supportRichText = false;
    // The text must not catch touches, or it would block the button or input field it lies on.
    t->raycastTarget = false;
    return t;
}

Text* FillLabel(SceneObject* parent, const std::string& name, int size, TextAnchor alignment) {
    RectTransform* r = RectTransform::Create(parent, name);
    // Leaves a margin of 12 on each side of the parent.
    r->Stretch(12);
    return Label(r, size, alignment);
}

std::unique_ptr<SceneObject> ButtonTemplate() {
    auto root = SceneObject::CreateTemplate("HCEasterEggButton");
    auto* rt = root->AddComponent<RectTransform>();
    rt->sizeDelta = {0, kRow};
    root->AddComponent<Image>()->color = kButton;
    root->AddComponent<Button>();
    root->AddComponent<HCEasterEggButton>();
    // HCEasterEggButton::Init finds the label by this name, so the two must change together.
    FillLabel(root.get(), "TX_BUTTON", 32, TextAnchor::MiddleCenter);
    return root;
}

// A key-value row; the popup keeps one hidden as the model of its rows.
HCEasterEggInputField* BuildField(SceneObject* parent) {
    RectTransform* root = RectTransform::Create(parent, "Field");
    root->sizeDelta = {0, 80};
    auto* field = root->gameObject()->AddComponent<HCEasterEggInputField>();
    RectTransform* key = RectTransform::Create(root->gameObject(), "Key");
    // The key takes the left 35 percent of the row and the value the rest; both anchors must share
    // the 0.35 border to avoid a gap or an overlap.
    key->SetAnchors({0, 0}, {0.35f, 1});
    key->sizeDelta = {};
    field->keyText = Label(key, 28, TextAnchor::MiddleLeft);
    RectTransform* value = RectTransform::Create(root->gameObject(), "Value");
    value->SetAnchors({0.35f, 0}, {1, 1});
    // The value box is stretched over the row's height, so the negative delta makes it 12 shorter:
    // 68 in a row of 80.
    value->sizeDelta = {0, -12};
    value->gameObject()->AddComponent<Image>()->color = {0.25f, 0.25f, 0.3f, 1};
    auto* input = value->gameObject()->AddComponent<InputField>();
    input->textComponent = FillLabel(value->gameObject(), "Text", 28, TextAnchor::MiddleLeft);
    field->placeholderText = FillLabel(value->gameObject(), "Placeholder", 28, TextAnchor::MiddleLeft);
    field->placeholderText->color = {0.6f, 0.6f, 0.65f, 1};
    input->placeholder = field->placeholderText.get();
    field->valueInputField = input;
    // The model stays hidden; InitForSend switches it on just while it makes the copies.
    root->gameObject()->SetActive(false);
    return field;
}

std::unique_ptr<SceneObject> PopupTemplate() {
    auto root = SceneObject::CreateTemplate("HCEasterEggPopup");
    root->AddComponent<RectTransform>()->Stretch();
    auto* popup = root->AddComponent<HCEasterEggPopup>();
    // The backdrop is created before the panel so that it lies behind it. It covers the whole
    // popup, and a press on it closes the popup.
    RectTransform* back = RectTransform::Create(root.get(), "Background");
    back->Stretch();
    back->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    popup->backgroundButton = back->gameObject()->AddComponent<Button>();

    RectTransform* layer = RectTransform::Create(root.get(), "PopupLayer");
    // The width of 650 stays, which leaves 602 for the rows after the padding of 24 on both sides.
    // The height is a starting value, as the fitter below replaces it with the height of the rows.
    layer->SetSize({650, 400});
    layer->gameObject()->AddComponent<Image>()->color = kPanel;
    auto* stack = layer->gameObject()->AddComponent<VerticalLayoutGroup>();
    stack->padding = {24, 24, 24, 24};
    stack->spacing = 0;
    stack->childControlWidth = true;
    // Rows keep their own heights instead of sharing out spare space, which is what lets SetSize
    // on the content and field views decide the panel's height.
    stack->childForceExpandHeight = false;
    layer->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    popup->popupLayer = layer;

    // The order in which the rows are created is their order on screen: title, gap, content,
    // fields, button.
    popup->titleText = Label(Child(layer->gameObject(), "Title", 60), 34, TextAnchor::MiddleCenter);
    popup->titleNContentGap = Child(layer->gameObject(), "Gap", 20)->gameObject();
    RectTransform* contentView = Child(layer->gameObject(), "Content", 100);
    // Almost invisible, but it gives the scroll view a surface that can receive drags.
    contentView->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.01f};
    contentView->gameObject()->AddComponent<RectMask>();
    auto* scroll = contentView->gameObject()->AddComponent<ScrollRect>();
    // The text grows to its full height inside the masked view, and the scroll view moves it when
    // it is taller than the view.
    RectTransform* contentRect = Child(contentView->gameObject(), "Text");
    contentRect->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    popup->contentText = Label(contentRect, 28, TextAnchor::UpperLeft);
    scroll->content = contentRect;
    popup->contentScrollViewLayout = contentView;

    // Starts at height 0, so the panel can be measured without fields before InitForSend gives
    // this view its size.
    RectTransform* fields = Child(layer->gameObject(), "Fields", 0);
    fields->gameObject()->AddComponent<RectMask>();
    popup->fieldLayer = fields->gameObject();
    popup->fieldScrollViewLayout = fields;
    RectTransform* fieldContent = Child(fields->gameObject(), "FieldContent");
    auto* fieldStack = fieldContent->gameObject()->AddComponent<VerticalLayoutGroup>();
    fieldStack->childControlWidth = true;
    fieldStack->childForceExpandHeight = false;
    fieldContent->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    popup->fieldContentRect = fieldContent;
    // The model row sits in the same container as its copies, so it must be hidden whenever the
    // container is measured.
    popup->fieldPrefab = BuildField(fieldContent->gameObject());

    RectTransform* ok = Child(layer->gameObject(), "OK", kRow);
    ok->gameObject()->AddComponent<Image>()->color = kButton;
    popup->okButton = ok->gameObject()->AddComponent<Button>();
    popup->buttonText = FillLabel(ok->gameObject(), "TX_BUTTON", 32, TextAnchor::MiddleCenter);
    return root;
}

std::unique_ptr<SceneObject> CanvasTemplate() {
    auto root = SceneObject::CreateTemplate("HCEasterEggCanvas");
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<CanvasScaler>()->referenceResolution = {750, 1624};
    root->AddComponent<RectTransform>();
    // The menu looks this child up by name to find its scroll view. It fills the canvas here, and
    // the menu lowers its top edge once the real height is known.
    RectTransform* view = RectTransform::Create(root.get(), "ButtonScrollView");
    view->Stretch();
    view->gameObject()->AddComponent<Image>()->color = kPanel;
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Child(view->gameObject(), "Content");
    auto* stack = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    stack->padding = {20, 20, 20, 20};
    stack->spacing = 12;
    stack->childControlWidth = true;
    stack->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    // The canvas is switched on when the menu opens.
    root->SetActive(false);
    return root;
}

}  // namespace

void HCEasterEggTemplates::Register() {
    // Inside this struct's method kButton means the template address, not the colour of the same
    // name above. Registration has to happen before a menu sets itself up, because the menu loads
    // these addresses then.
    Resources::RegisterTemplate(kButton, &ButtonTemplate);
    Resources::RegisterTemplate(kPopup, &PopupTemplate);
    Resources::RegisterTemplate(kCanvas, &CanvasTemplate);
}

// Button -------------------------------------------------------------------------------------

void HCEasterEggButton::Init(const std::string& buttonText, std::function<void()> click,
                             std::function<bool()> canShow) {
    // Call this once for a fresh copy: each call adds another click handler, so a second one would
    // run the action twice per press.
    canShowFunc = std::move(canShow);
    onClick = std::move(click);
    if (auto* b = owner().GetComponent<Button>())
        b->onClick += [self = Ref<HCEasterEggButton>(this)] {
            // The action is read at the moment of the press, so replacing onClick later takes
            // effect without binding again.
            if (self && self->onClick) self->onClick();
        };
    if (SceneObject* label = owner().Find("TX_BUTTON"))
        if (auto* t = label->GetComponent<Text>()) t->SetText(buttonText);
    CheckShowButton();
}

// A button without a condition is always shown. The condition is asked here and not watched, so a
// change shows at the next call, for example when the menu opens.
void HCEasterEggButton::CheckShowButton() { owner().SetActive(!canShowFunc || canShowFunc()); }

// Field --------------------------------------------------------------------------------------

void HCEasterEggInputField::Init(const HCEasterEggFieldInfo& fieldInfo) {
    info = fieldInfo;
    // Shows the key itself when no separate label is given; GetValue reports the key in both
    // cases.
    if (Text* k = keyText.get()) k->SetText(info.keyText.empty() ? info.key : info.keyText);
    if (Text* p = placeholderText.get(); p && !info.placeholder.empty()) p->SetText(info.placeholder);
    // The default is put in without notifying listeners, as the user has not edited anything.
    if (InputField* f = valueInputField.get(); f && !info.defaultValue.empty())
        f->SetTextWithoutNotify(info.defaultValue);
}

void HCEasterEggInputField::GetValue(std::string& key, std::string& value) const {
    key = info.key;
    // A missing input field yields an empty value, so the key is still reported.
    value = valueInputField ? valueInputField->text() : std::string();
}

// Popup --------------------------------------------------------------------------------------

void HCEasterEggPopup::Bind(Button* button, std::function<void()> action) {
    if (!button) return;
    // Earlier handlers are dropped, so a button has one action and binding again replaces it.
    button->onClick.Clear();
    button->onClick += [self = Ref<HCEasterEggPopup>(this), action = std::move(action)] {
        // The actions bound here capture a plain this, so they may run only while the popup still
        // exists.
        if (self) action();
    };
}

// Empty parts are hidden so that they take no room, and the gap shows only when there is something
// on both sides of it.
void HCEasterEggPopup::SetTitleNContentText(const std::string& title, const std::string& content) {
    if (Text* t = titleText.get()) {
        t->SetText(title);
        t->owner().SetActive(!title.empty());
    }
    if (RectTransform* view = contentScrollViewLayout.get()) {
        view->gameObject()->SetActive(!content.empty());
        if (Text* c = contentText.get(); c && !content.empty()) {
            c->SetText(content);
            // The view is switched on and laid out before the text is measured, since the wrapped
            // height depends on the final width.
            LayoutRebuilder::Rebuild(owner());
            // The view is as tall as its text up to the limit: text 150 high gives 150, text 620
            // high gives 400 and scrolls.
            view->SetSize(1, std::min(c->preferredSize().y, kMaxContentHeight));
        }
    }
    if (SceneObject* gap = titleNContentGap.get()) gap->SetActive(!title.empty() && !content.empty());
}

void HCEasterEggPopup::InitForConfirm(const std::string& title, const std::string& content,
                                      bool useCopyContent, std::function<void()> onClosed) {
    SetTitleNContentText(title, content);
    if (Text* b = buttonText.get()) b->SetText(useCopyContent ? "COPY" : "CONFIRM");
    if (SceneObject* f = fieldLayer.get()) f->SetActive(false);
    // The content and callback are captured by value because the press comes long after this call
    // has returned.
    Bind(okButton.get(), [this, useCopyContent, content, onClosed] {
        if (useCopyContent) HCUtility::CopyToClipboard(content);
        if (onClosed) onClosed();
        ClosePopup();
    });
    // Pressing beside the panel also reports the close, but it never copies the content.
    Bind(backgroundButton.get(), [this, onClosed] {
        if (onClosed) onClosed();
        ClosePopup();
    });
}

// Fill a popup just once, as the rows are added to those already there.
void HCEasterEggPopup::InitForSend(const std::string& title, const std::string& content,
                                   const std::vector<HCEasterEggFieldInfo>& fieldInfos,
                                   std::function<void(const std::map<std::string, std::string>&)> onSend) {
    SetTitleNContentText(title, content);
    if (Text* b = buttonText.get()) b->SetText("SEND");
    // Closes without calling onSend, so this is the way to cancel.
    Bind(backgroundButton.get(), [this] { ClosePopup(); });
    Bind(okButton.get(), [this, onSend] {
        // Values are collected at the press, so they include the user's last edits.
        std::map<std::string, std::string> values;
        for (auto& f : inputFields) {
            if (!f) continue;
            std::string key, value;
            f->GetValue(key, value);
            values.emplace(key, value);  // keys are distinct; the first one stays
        }
        if (onSend) onSend(values);
        ClosePopup();
    });
    SceneObject* layer = fieldLayer.get();
    HCEasterEggInputField* prefab = fieldPrefab.get();
    // Without fields the field area is hidden, but the send button stays bound and passes an empty
    // map.
    if (!layer || fieldInfos.empty() || !prefab || !fieldContentRect) {
        if (layer) layer->SetActive(false);
        return;
    }
    LayoutRebuilder::Rebuild(owner());
    // The panel's height is taken before there are rows, so it is the part of the screen the
    // fields cannot use.
    float popupHeight = popupLayer ? popupLayer->size().y : 0;
    layer->SetActive(true);
    // Copies take over the model's active state, so it has to be on while they are made.
    prefab->owner().SetActive(true);
    for (const HCEasterEggFieldInfo& info : fieldInfos) {
        SceneObject* row = Instantiate(prefab->owner(), fieldContentRect->gameObject());
        auto* field = row->GetComponent<HCEasterEggInputField>();
        field->Init(info);
        inputFields.emplace_back(field);
    }
    // Hidden again before the layout is measured, or the model would count as an extra row.
    prefab->owner().SetActive(false);
    LayoutRebuilder::Rebuild(owner());
    float fieldsHeight = fieldContentRect->size().y;
    // The canvas height is preferred because the panel is measured in canvas units; screen pixels
    // are the fallback when there is no canvas.
    float screen = popupLayer && popupLayer->canvas() ? popupLayer->canvas()->size().y
                                                      : static_cast<float>(Screen::height());
    // The fields may take what the panel leaves, less 50 as a margin. On a canvas 1624 high with a
    // panel of 400 the limit is 1174, so fields 240 high keep 240 and fields 1500 high are cut to
    // 1174 and scroll.
    if (fieldScrollViewLayout)
        fieldScrollViewLayout->SetSize(1, std::min(screen - popupHeight - 50, fieldsHeight));
}

void HCEasterEggPopup::ClosePopup() {
    if (onClose) {
        // The callback is taken out before it runs, so closing again from inside it cannot call it
        // twice. It runs before Destroy and can still use the popup.
        auto close = std::move(onClose);
        onClose = nullptr;
        close(*this);
    }
    Destroy(&owner());
}

}  // namespace HALCY::Common
