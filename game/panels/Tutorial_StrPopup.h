#pragma once
#include <vector>

#include "game/panels/BasePopup.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// A paged text tutorial; play waits until the last page is passed.
class Tutorial_StrPopup : public BasePopup {
    JB_COMPONENT(Tutorial_StrPopup)
public:
    int index = 0;
    std::vector<platform::Ref<platform::SceneObject>> mListGoTutorialStr;
    platform::Action mEndEvent;

    void InitUI(platform::Action endFunc);
    void SetText(int page);
    void OnClickBtn();
};
