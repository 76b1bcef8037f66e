#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
}

// The paged how-to-play popup of the current mode, made from its template on each opening and
// destroyed on closing. One dot per page marks the page shown when there are several.
class InfoPopup : public platform::Behaviour {
    JB_COMPONENT(InfoPopup)
public:
    template <class T>
    using R = platform::Ref<T>;

    std::vector<R<platform::SceneObject>> listInfoGoImg;  // Time Attack pages, then the pages shown
    std::vector<R<platform::SceneObject>> listInfoGoImgClassic;
    std::vector<R<platform::SceneObject>> listInfoGoImgInfinite;
    R<platform::SceneObject> goPageDotOn, goPageDotOff;  // dot templates: only their colours count
    R<platform::SceneObject> goPageDotRoot;
    platform::Color colorDotActiveOn{0, 0, 0, 1};
    platform::Color colorDotActiveOff{0, 0, 0, 1};
    std::vector<R<platform::SceneObject>> listGoPageDot;
    int selectImgIndex = 0;
    R<platform::Button> btn_prev, btn_next, btn_close;

    // The buttons are bound here: a template's bindings would point at the template.
    void Awake() override;

    void ShowUI();
    void ShowInfoGoImg(int index);
    void OnClickBtnNext();
    void OnClickBtnPrev();
    void OnClickBtnClose();
    void HideUI();

private:
    void Turn(int step);
};
