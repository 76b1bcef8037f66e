/*
 * Shows one layout and one button row out of those held in two maps, and turns clicks into events.
 * SetPopup picks the layout and row, writes the texts and adds the listeners. Each click handler
 * raises its event first and then starts the close, which ends in ClosePopup: after the animation
 * when there is one, at once when not. Yes and OK raise the same event, while the backdrop, the
 * top button and the back key go through OnClose and raise the cancel event.
 */
#include "framework/ui/HCCommonPopup3Btn.h"

#include "framework/localization/HCLocalizationManager.h"
#include "framework/ui/HCUIManager.h"
#include "platform/core/SceneObject.h"

namespace HALCY::Common {
namespace {

// Switches on the object under key and hides the others. A key that is not in the map therefore
// hides them all; entries without an object are skipped.
template <class K>
void ShowOnly(HCSerializableDictionary<K, platform::Ref<platform::SceneObject>>& map, K key) {
    for (auto& [k, object] : map)
        if (object) object->SetActive(k == key);
}

void Write(platform::SceneObject* row, const char* path, const std::string& text) {
    platform::SceneObject* o = row ? row->Find(path) : nullptr;
    if (auto* label = o ? o->GetComponent<platform::Text>() : nullptr) label->SetText(text);
}

std::string FrameworkText(int id) {
    HCLocalizationManager* loc = HCLocalizationManager::Instance();
    return loc ? loc->GetString(id) : std::string();
}

// Uses find, since indexing with a missing key would add an empty entry to the map. A missing row
// and a row without an object both come back as null.
template <class K>
platform::SceneObject* Row(HCSerializableDictionary<K, platform::Ref<platform::SceneObject>>& map, K key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

void HCCommonPopup3Btn::Awake() {
    HCUIPopup::Awake();
    // Wired on the copy: a template's handlers would point at the template.
    if (auto* b = Row(m_buttonObj, eButtonType::OK))
        if (auto* y = b->Find("Btn_Y"))
            if (auto* button = y->GetComponent<platform::Button>())
                button->onClick += platform::MakeAction(this, &HCCommonPopup3Btn::OnClickOK);
    if (auto* b = Row(m_buttonObj, eButtonType::YesNo)) {
        // The child names differ in case between the rows: "Btn_Y" in the OK row, "BTN_Y" here. A
        // name that is not found leaves that button without a handler.
        if (auto* y = b->Find("BTN_Y"))
            if (auto* button = y->GetComponent<platform::Button>())
                button->onClick += platform::MakeAction(this, &HCCommonPopup3Btn::OnClickYes);
        if (auto* n = b->Find("BTN_N"))
            if (auto* button = n->GetComponent<platform::Button>())
                button->onClick += platform::MakeAction(this, &HCCommonPopup3Btn::OnClickNo);
    }
}

void HCCommonPopup3Btn::SetPopup(ePopupType popupType, eButtonType buttonType, const std::string& title,
                                 const std::string& message, Click okClick, Click cancelClick, Click noClick,
                                 const std::string& strOkBtnText, const std::string& strNoBtnText) {
    ShowOnly(m_popupObj, popupType);
    ShowOnly(m_buttonObj, buttonType);
    // Both rows get the confirm text, though only one is visible. With YesNo and two empty texts,
    // BTN_Y shows framework text 36 and BTN_N text 39; without a localization manager the labels
    // become empty.
    const std::string ok = strOkBtnText.empty() ? FrameworkText(kOkTextId) : strOkBtnText;
    Write(Row(m_buttonObj, eButtonType::OK), "Btn_Y/TXT_Y", ok);
    Write(Row(m_buttonObj, eButtonType::YesNo), "BTN_Y/TXT_Y", ok);
    const std::string no = strNoBtnText.empty() ? FrameworkText(kNoTextId) : strNoBtnText;
    Write(Row(m_buttonObj, eButtonType::YesNo), "BTN_N/TXT_N", no);
    // The untitled layout has its own message label, and the title argument goes unused there.
    if (popupType == ePopupType::NoTitle) {
        if (m_noTitleMessage) m_noTitleMessage->SetText(message);
    } else if (popupType == ePopupType::Title) {
        if (m_title) m_title->SetText(title);
        if (m_message) m_message->SetText(message);
    }
    if (buttonType == eButtonType::OK || buttonType == eButtonType::YesNo) {
        if (m_DimButton) m_DimButton->onClick += platform::MakeAction(this, &HCCommonPopup3Btn::OnClose);
        if (m_TopButton) m_TopButton->onClick += platform::MakeAction(this, &HCCommonPopup3Btn::OnClose);
    }
    if (okClick) m_ClickOk += okClick;
    if (cancelClick) m_ClickCancle += cancelClick;
    if (noClick) m_ClickNo += noClick;
}

void HCCommonPopup3Btn::OnClickOK() {
    m_ClickOk();
    StartCloseAnimation();
}

// Yes has no event of its own: the okClick given to SetPopup answers both the OK and the Yes
// button.
void HCCommonPopup3Btn::OnClickYes() { OnClickOK(); }

void HCCommonPopup3Btn::OnClickNo() {
    m_ClickNo();
    StartCloseAnimation();
}

void HCCommonPopup3Btn::OnClose() {
    m_ClickCancle();
    StartCloseAnimation();
}

void HCCommonPopup3Btn::StartCloseAnimation() {
    if (mCloseEvent)
        mCloseEvent->StartCloseAni();
    else
        ClosePopup();
}

void HCCommonPopup3Btn::ClosePopup() {
    if (HCUIManager* ui = HCUIManager::Instance()) ui->ClosePopup(this);
}

void HCCommonPopup3Btn::OnKeybackClicked() {
    if (useKeyBackClicked_) OnClose();
}

void HCCommonPopup3Btn::AddPopupType() {
    // Adds one key per call, Title before NoTitle: a map that holds only Title gains NoTitle, and
    // a full map stays as it is.
    for (ePopupType t : {ePopupType::Title, ePopupType::NoTitle})
        if (!m_popupObj.contains(t)) {
            m_popupObj[t] = nullptr;
            return;
        }
}

void HCCommonPopup3Btn::AddButtonType() {
    for (eButtonType t : {eButtonType::OK, eButtonType::YesNo})
        if (!m_buttonObj.contains(t)) {
            m_buttonObj[t] = nullptr;
            return;
        }
}

void HCCommonPopup3Btn::OnEnable() {
    HCUIPopup::OnEnable();
    if (!mCloseEvent) return;
    mCloseEvent->onCompleteAnimation.Clear();
    // Bound to ClosePopup, not OnClose: OnClose would raise the cancel event after an OK and start
    // the animation again. The Clear before it keeps repeated enables from stacking handlers.
    mCloseEvent->onCompleteAnimation += platform::MakeAction(this, &HCCommonPopup3Btn::ClosePopup);
}

}  // namespace HALCY::Common
