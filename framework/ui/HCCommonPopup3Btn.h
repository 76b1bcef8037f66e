#pragma once
#include <string>

#include "framework/ui/HCCommonPopupAniEvent.h"
#include "framework/ui/HCUIPopup.h"
#include "framework/util/HCSerializableDictionary.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace HALCY::Common {

// The configurable dialog: a titled or untitled layout, one button (OK) or two (yes and no). The
// backdrop, the top button and the back key cancel. Listeners are added, never replaced.
// The template's button rows have "Btn_Y/TXT_Y" (OK) and "BTN_Y/TXT_Y", "BTN_N/TXT_N" (yes/no).
class HCCommonPopup3Btn : public HCUIPopup {
    JB_COMPONENT(HCCommonPopup3Btn)
public:
    static constexpr int kOkTextId = 36;
    static constexpr int kNoTextId = 39;

    platform::Ref<platform::Text> m_title;
    platform::Ref<platform::Text> m_message;
    platform::Ref<platform::Text> m_noTitleMessage;
    platform::Ref<platform::Button> m_DimButton;
    platform::Ref<platform::Button> m_TopButton;
    HCSerializableDictionary<ePopupType, platform::Ref<platform::SceneObject>> m_popupObj;
    HCSerializableDictionary<eButtonType, platform::Ref<platform::SceneObject>> m_buttonObj;
    platform::Event<> m_ClickOk;
    platform::Event<> m_ClickCancle;
    platform::Event<> m_ClickNo;
    platform::Ref<HCCommonPopupAniEvent> mCloseEvent;

    bool useKeyBackClicked() const { return useKeyBackClicked_; }
    void SetUseKeyBackClicked(bool use) { useKeyBackClicked_ = use; }

    void SetPopup(ePopupType popupType, eButtonType buttonType, const std::string& title,
                  const std::string& message, Click okClick, Click cancelClick, Click noClick,
                  const std::string& strOkBtnText, const std::string& strNoBtnText) override;
    using HCUIPopup::SetPopup;

    void OnClickOK();
    void OnClickYes();
    void OnClickNo();
    void OnClose();
    void StartCloseAnimation();
    void ClosePopup();
    void OnKeybackClicked() override;

    // Set-up aids for the two maps: add the first missing key (with no object), or empty the map.
    void AddPopupType();
    void ClearPopupType() { m_popupObj.clear(); }
    void AddButtonType();
    void ClearButtonType() { m_buttonObj.clear(); }

    void Awake() override;
    void OnEnable() override;

private:
    bool useKeyBackClicked_ = true;
};

}  // namespace HALCY::Common
