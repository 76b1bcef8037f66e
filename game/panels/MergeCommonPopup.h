#pragma once
#include <functional>
#include <string>

#include "game/panels/BasePopup.h"

// The play scene's message popup: one message and its buttons.
class MergeCommonPopup : public BasePopup {
    JB_COMPONENT(MergeCommonPopup)
public:
    enum class BTNSTYLE { BTNSTYLE_OK = 0, BTNSTYLE_YESNO = 1 };
    using ButtonClickDelegate = std::function<void()>;

    ButtonClickDelegate onClickOK;
    ButtonClickDelegate onClickYes;
    ButtonClickDelegate onClickNo;
    ButtonClickDelegate onClose;

    // The style does not change the buttons: they come from the layout.
    void SetCommonPopup(BTNSTYLE style, const std::string& message);
    void OnClickOK();
    void OnClickYes();
    void OnClickNo();
    void OnClickClose();
    void Close();
};
