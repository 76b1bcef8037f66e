/*
 * Keeps the popup stack: one canvas layer for each tag, with the popups shown on it in opening
 * order. The ways of showing a popup meet in PushPopup, which puts the object on its layer and
 * enters it in the lists by canvas tag, group tag and unique tag. A fullscreen popup hides what
 * lies below it, and taking it out of the history shows that again. Closing just destroys the
 * object; the lists are cleared by RemovePopupHistory. The manager also fits its canvases to the
 * screen, parks reusable objects, passes on keyboard messages and shows the splash.
 */
#include "framework/ui/HCUIManager.h"

#include <algorithm>
#include <cctype>

#include "framework/log/HCLogUtility.h"
#include "framework/ui/HCUIHooks.h"
#include "framework/util/HCSafeArea.h"
#include "framework/util/HCUtility.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"

using platform::Canvas;
using platform::SceneObject;

namespace HALCY::Common {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

void SetMatch(Canvas* canvas, float match) {
    if (!canvas) return;
    if (auto* scaler = canvas->gameObject()->GetComponent<platform::CanvasScaler>())
        scaler->matchWidthOrHeight = match;
}

}  // namespace

SceneObject* HCUIManager::CanvasRoot() const { return gameObject()->Find("CanvasRoot"); }

void HCUIManager::InitUIManager() {
    SceneObject* root = CanvasRoot();
    if (!root) {
        root = gameObject()->CreateChild("CanvasRoot");
        root->localPosition = {};
        root->localEulerAngles = {};
        root->localScale = platform::Vec3::one();
    }
    if (SceneObject* cameraObject = gameObject()->Find("UICamera")) {
        if (auto* camera = cameraObject->GetComponent<platform::Camera>()) {
            // The listener is sought on the camera's object. Without a camera both references stay
            // empty and the two TurnOnOff methods do nothing.
            mainUICamera = camera;
            mainUIAudioListener = cameraObject->GetComponent<platform::AudioListener>();
            if (mainUIAudioListener) mainUIAudioListener->SetEnabled(true);
        }
    }
    // Comes before the layers are made, since each new layer takes the match value worked out
    // here.
    HandleMatchWidthOrHeight();
    int order = 0;
    for (const std::string& tag : canvasTagList) {
        // A tag that already has a canvas keeps it, whether it came from AddCanvas or an earlier
        // call.
        if (canvasDic.count(tag)) continue;
        SceneObject* proto = platform::Resources::LoadTemplate(kLayerTemplate);
        // Without the template the tag gets no canvas, and PushPopup will refuse popups that ask
        // for it.
        if (!proto) continue;
        SceneObject* layer = platform::Instantiate(*proto, root);
        layer->localPosition = {};
        layer->localEulerAngles = {};
        layer->localScale = platform::Vec3::one();
        layer->name = tag;
        if (auto* canvas = layer->GetComponent<Canvas>()) {
            canvas->worldCamera = nullptr;
            // Later tags in canvasTagList draw above earlier ones. WalkDown relies on the same
            // order when it goes towards the start of the list.
            canvas->sortingOrder = order++;
            canvas->renderMode = platform::RenderMode::ScreenSpaceOverlay;
            canvasDic[tag] = canvas;
        }
        if (auto* scaler = layer->GetComponent<platform::CanvasScaler>())
            scaler->matchWidthOrHeight = matchWidthOrHeight_;
    }
    // From here on LateUpdate watches the screen size.
    bInitializedUIManager = true;
}

void HCUIManager::AddCanvas(const std::string& canvasTag, Canvas* canvas, bool checkScaler) {
    if (!canvas) return;
    auto it = canvasDic.find(canvasTag);
    if (it != canvasDic.end()) {
        // Adding the same canvas again changes nothing; a different one under the same tag
        // replaces the old, which is destroyed with the popups on it.
        if (it->second.get() == canvas) return;
        RemoveCanvas(canvasTag);
    }
    // The new layer goes to the start of the list and becomes the first child of the root, which
    // places it below the others.
    canvasTagList.insert(canvasTagList.begin(), canvasTag);
    canvasDic[canvasTag] = canvas;
    if (SceneObject* root = CanvasRoot()) {
        canvas->gameObject()->SetParent(root, true);
        canvas->gameObject()->SetSiblingIndex(0);
    }
    if (checkScaler) SetMatch(canvas, matchWidthOrHeight_);
}

void HCUIManager::RemoveCanvas(const std::string& canvasTag) {
    auto it = canvasDic.find(canvasTag);
    if (it == canvasDic.end()) return;
    // Erasing the entry would destroy the reference in it, so a copy is kept. The tag is gone from
    // the map before the object is destroyed.
    platform::Ref<Canvas> canvas = it->second;
    canvasDic.erase(it);
    if (canvas) platform::Destroy(canvas->gameObject());
}

// Gives nullptr both for an unknown tag and for a canvas that has since been destroyed.
Canvas* HCUIManager::GetCanvas(const std::string& canvasTag) const {
    auto it = canvasDic.find(canvasTag);
    return it == canvasDic.end() ? nullptr : it->second.get();
}

int HCUIManager::GetCanvasChildCount(const std::string& canvasTag) const {
    Canvas* canvas = GetCanvas(canvasTag);
    return canvas ? static_cast<int>(canvas->gameObject()->childCount()) : 0;
}

void HCUIManager::TurnOnOffUICamera(bool bTurnOnOff) {
    // Switches off the whole camera object, and with it the audio listener that sits there; the
    // method below touches the listener alone.
    if (mainUICamera) mainUICamera->gameObject()->SetActive(bTurnOnOff);
}

void HCUIManager::TurnOnOffUIAudioListener(bool bTurnOnOff) {
    if (mainUIAudioListener) mainUIAudioListener->SetEnabled(bTurnOnOff);
}

void HCUIManager::HandleMatchWidthOrHeight() {
    const int w = platform::Screen::width(), h = platform::Screen::height();
    // Called every frame, so it stops here unless the size has changed. A canvas added later
    // therefore has to be given the current value when it is added.
    if (w == lastScreenSize[0] && h == lastScreenSize[1]) return;
    lastScreenSize[0] = w;
    lastScreenSize[1] = h;
    // A screen at least as tall in proportion as the target gets 0 and fits by width; a wider one
    // gets 1 and fits by height. The casts matter: 2000 by 1500 must give 1.33, where integer
    // division would give 1.
    matchWidthOrHeight_ =
        static_cast<float>(h) / static_cast<float>(w) >= TARGET_HEIGHT / TARGET_WIDTH ? 0.0f : 1.0f;
    HCLogUtility::Log(
        "[HandleMatchWidthOrHeight] Screen.width = {0} Screen.Height = {1} matchWidthOrHeight = {2}", w, h,
        matchWidthOrHeight_);
    for (auto& [tag, canvas] : canvasDic) SetMatch(canvas.get(), matchWidthOrHeight_);
}

void HCUIManager::LateUpdate() {
    if (bInitializedUIManager) HandleMatchWidthOrHeight();
}

void HCUIManager::OnDestroy() {
    // Stops the per-frame fitting before the popups are closed.
    bInitializedUIManager = false;
    CloseAll();
}

SceneObject* HCUIManager::Copy(const SceneObject& proto) {
    platform::Engine& engine = platform::Engine::Get();
    // The copy starts in the active scene, or in the persistent one when none is active; PushPopup
    // then moves it under its layer.
    platform::Scene* scene = engine.activeScene() ? engine.activeScene() : &engine.persistentScene();
    return platform::Instantiate(proto, *scene);
}

HCUIPopup* HCUIManager::ShowPopupLegacy(const std::string& path, bool fullscreen) {
    SceneObject* proto = platform::Resources::LoadTemplate(path);
    // The empty address leaves AssetPath as the template has it, and no finish event is raised.
    return proto ? PushPopup(Copy(*proto), fullscreen, false, "") : nullptr;
}

HCUIPopup* HCUIManager::ShowPopupLegacy(const SceneObject* popupTemplate, bool fullscreen) {
    return popupTemplate ? PushPopup(Copy(*popupTemplate), fullscreen, false, "") : nullptr;
}

HCUIPopup* HCUIManager::ShowPopup(const std::string& address, bool fullscreen) {
    SceneObject* proto = HCUIHooks::LoadAddress(address);
    // A failed load is passed on as null, so PushPopup logs it and returns nullptr.
    return PushPopup(proto ? Copy(*proto) : nullptr, fullscreen, true, address);
}

HCUIPopup* HCUIManager::ShowPopupAsync(const std::string& address, const OpenCallback& callback,
                                       bool fullscreen) {
    // Despite the name, the popup is loaded and opened before this call returns.
    SceneObject* proto = HCUIHooks::LoadAddress(address);
    if (!proto) {
        HCLogUtility::LogError("ShowPopupAsync failed: {0}", address);
        return nullptr;
    }
    SceneObject* copy = Copy(*proto);
    HCUIPopup* popup = PushPopup(copy, fullscreen, false, "");
    // The callback runs before AssetPath is set and before the finish listener. It receives
    // nullptr when PushPopup refuses the copy, and it is not called when the address yields no
    // template.
    if (callback) callback(popup);
    if (!popup) return nullptr;
    popup->AssetPath = address;
    OpenAsyncUIFinishListener(address, popup, copy);
    return popup;
}

HCUIPopup* HCUIManager::ShowPopupByInstance(SceneObject* popupInstance, bool fullscreen) {
    return PushPopup(popupInstance, fullscreen, false, "");
}

HCUIPopup* HCUIManager::PushPopup(SceneObject* popupObject, bool fullscreen, bool raiseEvent,
                                  const std::string& address) {
    if (!popupObject) {
        HCLogUtility::Log("PushPopup->popupObject is null!");
        return nullptr;
    }
    // The checks on component, tag and canvas come before any change, so a refused object is
    // neither moved nor registered.
    auto* popup = popupObject->GetComponent<HCUIPopup>();
    if (!popup) {
        HCLogUtility::Log("{0} isn't a child of HCUIPopup", popupObject->name);
        return nullptr;
    }
    auto it = canvasDic.find(popup->canvasTag);
    if (it == canvasDic.end()) {
        HCLogUtility::Log("{0} has the wrong canvas tag!", popupObject->name);
        return nullptr;
    }
    if (!it->second) {
        HCLogUtility::Log("{0} canvas is null!", popupObject->name);
        return nullptr;
    }
    popupObject->SetParent(it->second->gameObject(), false);
    popupObject->SetAsLastSibling();
    // A popup that brings its own safe-area handling keeps it; the others get the standard one.
    if (!popupObject->GetComponent<IHCSafeArea>()) popupObject->AddComponent<HCSafeArea>();
    if (!address.empty()) popup->AssetPath = address;
    AddPopupHistory(popup, fullscreen);
    // Raised last, so listeners find the popup on its layer and in the history.
    if (raiseEvent) OpenAsyncUIFinishListener(address, popup, popupObject);
    return popup;
}

// Visits popups from the top down, starting with the newest on the given layer and going on
// through the layers below. With tags A, B, C and a start at B, it visits B's popups and then A's,
// but never C's. An unknown tag visits nothing, and a visitor that returns false ends the whole
// walk.
void HCUIManager::WalkDown(const std::string& canvasTag,
                           const std::function<bool(HCUIPopupHistoryInfo&)>& visit) {
    auto first = std::find(canvasTagList.begin(), canvasTagList.end(), canvasTag);
    if (first == canvasTagList.end()) return;
    for (auto i = first - canvasTagList.begin(); i >= 0; --i) {
        auto list = popupListDicForCanvasTag.find(canvasTagList[static_cast<size_t>(i)]);
        if (list == popupListDicForCanvasTag.end()) continue;
        // A copy: showing or hiding a popup can reach back into the registry.
        std::vector<HCUIPopupHistoryInfo> entries = list->second;
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (!visit(*e)) return;
    }
}

void HCUIManager::AddPopupHistory(HCUIPopup* popup, bool fullscreen) {
    if (!popup) return;
    // Runs first because it may remove an older popup with the same unique tag, and that can show
    // popups which the new one must then hide.
    AddTagPopupList(popup);
    popupListDicForCanvasTag[popup->canvasTag].push_back({popup, fullscreen});
    if (!fullscreen) return;
    WalkDown(popup->canvasTag, [popup](HCUIPopupHistoryInfo& e) {
        if (!e.popup || e.popup.get() == popup) return true;
        e.popup->gameObject()->SetActive(false);
        // Stops after the nearest fullscreen popup, which hid what is below it when it opened.
        // With A fullscreen, B normal and C a new fullscreen popup, C hides B and A and the walk
        // ends at A.
        return !e.fullscreen;
    });
}

// Undoes AddPopupHistory. A popup that is not in the history changes nothing on screen, so a
// repeated call does no harm.
void HCUIManager::RemovePopupHistory(HCUIPopup* popup) {
    if (!popup) return;
    RemoveTagPopupList(popup);
    auto list = popupListDicForCanvasTag.find(popup->canvasTag);
    if (list == popupListDicForCanvasTag.end()) return;
    auto entry = std::find_if(list->second.begin(), list->second.end(),
                              [popup](const HCUIPopupHistoryInfo& e) { return e.popup.get() == popup; });
    if (entry == list->second.end()) return;
    // Read before the erase, which invalidates the iterator.
    const bool fullscreen = entry->fullscreen;
    list->second.erase(entry);
    if (!fullscreen) return;
    std::vector<platform::Ref<HCUIPopup>> shown;  // bottom first
    WalkDown(popup->canvasTag, [&shown](HCUIPopupHistoryInfo& e) {
        if (!e.popup) return true;
        shown.insert(shown.begin(), e.popup);
        // Collects down to and including the next fullscreen popup, the same stretch that was
        // hidden on opening. In the example above, removing C shows A and then B.
        return !e.fullscreen;
    });
    for (auto& p : shown)
        if (p) p->gameObject()->SetActive(true);
}

// Enters the popup by its tags. They must not change while it is registered, because
// RemoveTagPopupList works out the same keys from them again.
void HCUIManager::AddTagPopupList(HCUIPopup* popup) {
    if (!popup) return;
    const std::string unique = GetPopupUniqueTag(popup->groupTag, popup->popupTag);
    if (!popup->groupTag.empty()) popupListDicForGroupTag[popup->groupTag].push_back(popup);
    // The unique list needs both a group tag and a popup tag; with just a group tag the popup is
    // in the group list alone.
    if (unique.empty()) return;
    auto held = popupDicForUniqueTag.find(unique);
    if (held != popupDicForUniqueTag.end() && held->second && held->second.get() != popup) {
        // RemovePopupHistory erases the entry that held points to, so the reference is copied
        // first and the entry is looked up afresh below. The older popup leaves the lists, but its
        // object is not destroyed here.
        platform::Ref<HCUIPopup> older = held->second;
        RemovePopupHistory(older.get());
    }
    popupDicForUniqueTag[unique] = popup;
}

void HCUIManager::RemoveTagPopupList(HCUIPopup* popup) {
    if (!popup) return;
    if (!popup->groupTag.empty()) {
        auto group = popupListDicForGroupTag.find(popup->groupTag);
        if (group != popupListDicForGroupTag.end()) {
            auto& list = group->second;
            auto it =
                std::find_if(list.begin(), list.end(), [popup](const auto& p) { return p.get() == popup; });
            if (it != list.end()) list.erase(it);
        }
    }
    const std::string unique = GetPopupUniqueTag(popup->groupTag, popup->popupTag);
    if (unique.empty()) return;
    auto held = popupDicForUniqueTag.find(unique);
    // The entry goes only if this popup still owns it. When a newer popup has taken over the tag,
    // the older one must not remove it.
    if (held != popupDicForUniqueTag.end() && held->second.get() == popup) popupDicForUniqueTag.erase(held);
}

void HCUIManager::ClosePopup(HCUIPopup* popup) {
    if (!popup) {
        HCLogUtility::Log("close popup is null");
        return;
    }
    if (!canvasDic.count(popup->canvasTag)) {
        HCLogUtility::Log("invalid canvas name {0}", popup->canvasTag);
        return;
    }
    // The lists are not touched here, so the popup can still be found in them right after this
    // call.
    platform::Destroy(popup->gameObject());
}

void HCUIManager::CloseAll() {
    // Closing only marks popups; the registry changes at the end of the frame. The copy keeps the
    // walk safe even if a popup's own code reaches back in.
    auto lists = popupListDicForCanvasTag;
    for (auto& [tag, entries] : lists)
        for (auto& e : entries)
            if (e.popup) ClosePopup(e.popup.get());
}

void HCUIManager::CloseAllByCanvasTag(const std::string& canvasTag) {
    if (!canvasDic.count(canvasTag)) {
        HCLogUtility::Log("invalid canvas name {0}", canvasTag);
        return;
    }
    auto list = popupListDicForCanvasTag.find(canvasTag);
    if (list == popupListDicForCanvasTag.end()) return;
    // Copied for the same reason as in CloseAll. Entries whose popup is already gone are skipped.
    auto entries = list->second;
    for (auto& e : entries)
        if (e.popup) ClosePopup(e.popup.get());
}

// The tag must match exactly, unlike in IsOpenPopup, which ignores case. An empty tag closes
// nothing.
void HCUIManager::CloseAllByGroupTag(const std::string& groupTag) {
    if (groupTag.empty()) return;
    auto group = popupListDicForGroupTag.find(groupTag);
    if (group == popupListDicForGroupTag.end()) return;
    auto popups = group->second;
    for (auto& p : popups)
        if (p) ClosePopup(p.get());
}

void HCUIManager::CloseByUniqueTag(const std::string& groupTag, const std::string& popupTag) {
    if (HCUIPopup* popup = GetPopupByUniqueTag(groupTag, popupTag)) ClosePopup(popup);
}

HCUIPopup* HCUIManager::GetPopupByUniqueTag(const std::string& groupTag, const std::string& popupTag) const {
    // If either tag is empty the key is empty too, and such a key is never stored, so the result
    // is nullptr.
    auto it = popupDicForUniqueTag.find(GetPopupUniqueTag(groupTag, popupTag));
    return it == popupDicForUniqueTag.end() ? nullptr : it->second.get();
}

std::string HCUIManager::GetPopupUniqueTag(const std::string& groupTag, const std::string& popupTag) {
    if (groupTag.empty() || popupTag.empty()) return "";
    // Group "shop" and popup "main" give "shop#main".
    return groupTag + "#" + popupTag;
}

// Takes one group tag or several separated by bars and tells whether a popup of any of them is on
// a canvas. It searches the canvases and not the history, so popups placed there by other means,
// such as the splash, count too.
bool HCUIManager::IsOpenPopup(const std::string& groupTag) const {
    std::vector<std::string_view> parts;
    std::string_view rest = groupTag;
    while (true) {
        size_t bar = rest.find('|');
        // "Shop|Event" gives "Shop" and "Event"; the last part has no bar after it and ends the
        // loop. An empty part matches popups without a group tag.
        parts.push_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    for (auto& [tag, canvas] : canvasDic) {
        if (!canvas) continue;
        for (HCUIPopup* popup : canvas->gameObject()->GetComponentsInChildren<HCUIPopup>())
            for (std::string_view part : parts)
                if (EqualsIgnoreCase(popup->groupTag, part)) return true;
    }
    return false;
}

// Hands out the object that has been parked longest, already active. It returns nullptr when none
// is left, and the caller then has to make one.
SceneObject* HCUIManager::GetRecycleObject(HCRecycleUI::eRecycleUIType type) {
    auto queue = RecycleUIObjects.find(type);
    if (queue == RecycleUIObjects.end()) return nullptr;
    while (!queue->second.empty()) {
        platform::Ref<SceneObject> object = queue->second.front();
        queue->second.pop_front();
        if (!object) continue;  // destroyed while parked
        HCLogUtility::Log("GetRecycleObject Dequeue => {0}", ToString(type));
        object->SetActive(true);
        return object.get();
    }
    return nullptr;
}

void HCUIManager::ReturnRecycleObject(SceneObject* returnObject) {
    if (!returnObject) return;
    auto* recycle = returnObject->GetComponent<HCRecycleUI>();
    if (!recycle) return;
    HCLogUtility::Log("ReturnRecycleObject Enqueue => {0}", ToString(recycle->recycleUIType));
    returnObject->SetActive(false);
    // The object waits inactive and keeps its parent. Return it once per use, because the queue
    // does not look for duplicates.
    RecycleUIObjects[recycle->recycleUIType].push_back(returnObject);
}

void HCUIManager::Notify(const char* message, const std::string& value) {
    if (!chatPanel) return;
    for (auto& c : chatPanel->components())
        if (auto* receiver = dynamic_cast<HCKeyboardNoticeReceiver*>(c.get()))
            receiver->OnKeyboardNotice(message, value);
}

void HCUIManager::SetKeyboardHeight(const std::string& heightValue) {
    // The value is passed on as text, so the receivers have to parse it.
    Notify("SetKeyboardHeight", heightValue);
}

void HCUIManager::SetKeyboardAndWindowHeight(const std::string& values) {
    Notify("SetKeyboardAndWindowHeight", values);
}

// The splash bypasses PushPopup and is in none of the lists, so CloseAll does not close it and
// fullscreen popups do not hide it. A second call brings the existing one to the front.
void HCUIManager::ShowSplash() {
    if (splashPopup) {
        splashPopup->gameObject()->SetAsLastSibling();
        return;
    }
    SceneObject* proto = platform::Resources::LoadTemplate(kSplashTemplate);
    if (!proto) return;
    auto* tmpl = proto->GetComponent<HCUIPopup>();
    // The layer is taken from the template's tag before copying, so no copy is made when there is
    // nowhere to put it.
    Canvas* layer = tmpl ? GetCanvas(tmpl->canvasTag) : nullptr;
    if (!layer) return;
    SceneObject* copy = platform::Instantiate(*proto, layer->gameObject());
    splashPopup = copy->GetComponent<HCUIPopup>();
}

void HCUIManager::CloseSplash() {
    if (splashPopup) platform::Destroy(splashPopup->gameObject());
    // Cleared at once, so a ShowSplash right after this makes a new splash instead of raising the
    // one being destroyed.
    splashPopup = nullptr;
}

}  // namespace HALCY::Common
