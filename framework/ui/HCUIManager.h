#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/ui/HCUIPopup.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {
class AudioListener;
class Camera;
}  // namespace platform

namespace HALCY::Common {

// Receives the soft-keyboard notices the popup manager passes on (SetChatingPanel).
class HCKeyboardNoticeReceiver {
public:
    virtual ~HCKeyboardNoticeReceiver() = default;
    // `message` is "SetKeyboardHeight" or "SetKeyboardAndWindowHeight".
    virtual void OnKeyboardNotice(const std::string& message, const std::string& value) = 0;
};

// The framework's popup stack: stacked interface layers known by tag (bottom first in
// canvasTagList), each popup in the layer its canvasTag names, a history per layer, full-screen
// popups that hide what lies below them until they go, and indexes by group and unique tag.
// Keeps every layer's screen fit in step with the screen's aspect. Popups close by deferred
// destroy only: a closed popup stays in the history and indexes until the end of the frame.
class HCUIManager : public HCSingleton<HCUIManager> {
    JB_COMPONENT(HCUIManager)
public:
    static constexpr float TARGET_WIDTH = 750;
    static constexpr float TARGET_HEIGHT = 1624;
    static constexpr const char* kLayerTemplate = "UIManagerCanvas";
    static constexpr const char* kSplashTemplate = "UI/Prefab/Splash";

    using OpenCallback = std::function<void(HCUIPopup*)>;
    using Click = HCUIPopup::Click;

    std::vector<std::string> canvasTagList;
    std::map<std::string, platform::Ref<platform::Canvas>> canvasDic;
    std::map<std::string, std::vector<HCUIPopupHistoryInfo>> popupListDicForCanvasTag;
    std::map<std::string, std::vector<platform::Ref<HCUIPopup>>> popupListDicForGroupTag;
    std::map<std::string, platform::Ref<HCUIPopup>> popupDicForUniqueTag;
    platform::Ref<platform::Camera> mainUICamera;
    platform::Ref<platform::AudioListener> mainUIAudioListener;
    platform::Ref<HCUIPopup> splashPopup;
    platform::Event<const std::string&, HCUIPopup*, platform::SceneObject*> OpenAsyncUIFinishListener;
    int lastScreenSize[2] = {0, 0};
    std::map<HCRecycleUI::eRecycleUIType, std::deque<platform::Ref<platform::SceneObject>>> RecycleUIObjects;
    bool bInitializedUIManager = false;
    platform::Ref<platform::SceneObject> chatPanel;

    HCUIManager() = default;
    HCUIManager(const HCUIManager& o) : HCSingleton(o), canvasTagList(o.canvasTagList) {}

    float matchWidthOrHeight() const { return matchWidthOrHeight_; }

    // Set-up and layers.
    void InitUIManager();
    void AddCanvas(const std::string& canvasTag, platform::Canvas* canvas, bool checkScaler = true);
    void RemoveCanvas(const std::string& canvasTag);
    platform::Canvas* GetCanvas(const std::string& canvasTag) const;
    int GetCanvasChildCount(const std::string& canvasTag) const;
    void TurnOnOffUICamera(bool bTurnOnOff);
    void TurnOnOffUIAudioListener(bool bTurnOnOff);

    // Opening; each yields the pushed popup or nullptr.
    HCUIPopup* ShowPopupLegacy(const std::string& path, bool fullscreen = false);
    HCUIPopup* ShowPopupLegacy(const platform::SceneObject* popupTemplate, bool fullscreen = false);
    HCUIPopup* ShowPopup(const std::string& address, bool fullscreen = false);
    // Completes before it returns.
    HCUIPopup* ShowPopupAsync(const std::string& address, const OpenCallback& callback,
                              bool fullscreen = false);
    HCUIPopup* ShowPopupByInstance(platform::SceneObject* popupInstance, bool fullscreen = false);

    // The common dialogs (HCUIManagerCommonPopups.cpp): load, push and fill; nothing when no dialog
    // was pushed.
    void ShowCommonMainhomeBottomPopup(const std::string& title, const std::string& message,
                                       const std::string& okText = "", const std::string& cancelText = "",
                                       Click okClick = {}, Click noClick = {}, Click closeClick = {},
                                       bool useKeyBackClicked = true);
    void ShowCommonBottomPopup(const std::string& title, const std::string& message,
                               const std::string& okText = "", const std::string& cancelText = "",
                               Click okClick = {}, Click noClick = {}, Click closeClick = {},
                               bool useKeyBackClicked = true);
    void ShowCommonPopup(HCUIPopup::ePopupType popupType, HCUIPopup::eButtonType buttonType,
                         const std::string& title, const std::string& message, Click okClickAction = {},
                         Click cancelClickAtion = {}, Click noClickAction = {},
                         const std::string& strOkBtnText = "", const std::string& strNoBtnText = "",
                         bool useKeyBackClicked = true);
    void ShowCommonPopupEnvelop(HCUIPopup::ePopupType popupType, HCUIPopup::eButtonType buttonType,
                                const std::string& title, const std::string& message,
                                Click okClickAction = {}, Click cancelClickAtion = {},
                                Click noClickAction = {}, const std::string& strOkBtnText = "",
                                const std::string& strNoBtnText = "", bool useKeyBackClicked = true);

    void ShowSplash();
    void CloseSplash();

    // Closing and queries.
    void ClosePopup(HCUIPopup* popup);
    void CloseAll();
    void CloseAllByCanvasTag(const std::string& canvasTag);
    void CloseAllByGroupTag(const std::string& groupTag);
    void CloseByUniqueTag(const std::string& groupTag, const std::string& popupTag);
    HCUIPopup* GetPopupByUniqueTag(const std::string& groupTag, const std::string& popupTag) const;
    static std::string GetPopupUniqueTag(const std::string& groupTag, const std::string& popupTag);
    // Any active popup in a registered layer whose group tag is one of the '|'-separated parts
    // (ignoring case).
    bool IsOpenPopup(const std::string& groupTag) const;
    template <class T>
    bool IsOpenPopup() const {
        for (auto& [tag, canvas] : canvasDic)
            if (canvas && canvas->gameObject()->template GetComponentInChildren<T>()) return true;
        return false;
    }

    // Registry steps (public: HCUIPopup uses them).
    void AddTagPopupList(HCUIPopup* popup);
    void RemoveTagPopupList(HCUIPopup* popup);
    void AddPopupHistory(HCUIPopup* popup, bool fullscreen);
    void RemovePopupHistory(HCUIPopup* popup);

    // Reusable objects and keyboard notices.
    platform::SceneObject* GetRecycleObject(HCRecycleUI::eRecycleUIType type);
    void ReturnRecycleObject(platform::SceneObject* returnObject);
    void SetChatingPanel(platform::SceneObject* chat) { chatPanel = chat; }
    void SetKeyboardHeight(const std::string& heightValue);
    void SetKeyboardAndWindowHeight(const std::string& values);

    // The screen fit, run before the interface is drawn (here: every LateUpdate, also headless).
    void HandleMatchWidthOrHeight();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::SceneObject* CanvasRoot() const;
    HCUIPopup* PushPopup(platform::SceneObject* popupObject, bool fullscreen, bool raiseEvent,
                         const std::string& address);
    // A copy of a template as a root of the active scene, to be pushed.
    static platform::SceneObject* Copy(const platform::SceneObject& proto);
    // Walks the layers from the popup's own down to the bottom, each layer's entries from the
    // top; `visit` returns false to stop.
    void WalkDown(const std::string& canvasTag, const std::function<bool(HCUIPopupHistoryInfo&)>& visit);
    void Notify(const char* message, const std::string& value);

    void ShowTwoButton(const std::string& address, const std::string& title, const std::string& message,
                       const std::string& okText, const std::string& cancelText, Click okClick, Click noClick,
                       Click closeClick, bool useKeyBackClicked);
    void FillThreeButton(HCUIPopup* popup, HCUIPopup::ePopupType popupType, HCUIPopup::eButtonType buttonType,
                         const std::string& title, const std::string& message, Click okClick,
                         Click cancelClick, Click noClick, const std::string& strOkBtnText,
                         const std::string& strNoBtnText, bool useKeyBackClicked);

    float matchWidthOrHeight_ = 0;
};

}  // namespace HALCY::Common
