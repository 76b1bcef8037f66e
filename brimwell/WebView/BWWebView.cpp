/*
 * Shows a web page over this element by driving the platform's WebView component on the same
 * object. Start runs Init, which finds or adds that component, wires its callbacks to this class's
 * events, turns the element's screen rectangle into margins and then loads the stored address.
 * Reload refreshes an existing native view and otherwise goes through Init again, so the address
 * has to be set before either runs.
 */
#include "brimwell/WebView/BWWebView.h"

#include <cmath>

#include "brimwell/Localization/LocalizationManager.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WebView.h"

namespace Brimwell {

void BWWebView::SetUICanvas(platform::Canvas* canvas) { _canvas = canvas; }

void BWWebView::Start() { Init(); }

platform::Rect BWWebView::GetScreenRectUI(const platform::RectTransform* rt) const {
    // Both kinds of canvas here map to the screen directly or through their camera; the
    // rectangle's own canvas knows which.
    if (!rt || !rt->canvas()) return {};
    return rt->screenRect();
}

void BWWebView::Init() {
    // An existing component is reused, because Reload can bring control here a second time.
    auto* view = gameObject()->GetComponent<platform::WebView>();
    if (!view) view = gameObject()->AddComponent<platform::WebView>();
    if (auto* loc = Localization::LocalizationManager::Instance(); loc && loc->Init()) {
        const std::string label = loc->GetString(kOpenPageText);
        if (!label.empty()) view->openPageLabel = label;
    }
    // The callbacks run later, so they hold Ref handles and test them before each use instead of
    // keeping raw pointers.
    platform::Ref<BWWebView> self(this);
    platform::Ref<platform::WebView> native(view);
    view->Init({
        .onError =
            [self](const std::string&) {
                if (self) self->onError();
            },
        .onHttpError =
            [self](const std::string&) {
                if (self) self->onHttpError();
            },
        .onStarted =
            [self](const std::string&) {
                if (self) self->onStarted();
            },
        .onLoaded =
            [self, native](const std::string&) {
                // The catch-all pattern is set only once a page has loaded; set earlier, it would
                // also match the first address and send it to onHooked.
                if (native) native->SetURLPattern("", "", ".*");
                if (self) self->onLoaded();
            },
        .onHooked = [](const std::string& url) { platform::Device::OpenURL(url); },
    });
    const platform::Rect r = GetScreenRectUI(gameObject()->GetComponent<platform::RectTransform>());
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    // Margins are distances from the screen edges in the order left, top, right, bottom, while the
    // rectangle is measured from the bottom-left. On a 1000x2000 screen, a rectangle at (100, 200)
    // sized 800x1500 gives 100, 300, 100, 200.
    view->SetMargins(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(h - r.y - r.height)),
                     static_cast<int>(std::lround(w - r.width - r.x)), static_cast<int>(std::lround(r.y)));
    view->SetVisibility(true);
    view->LoadURL(_url);
}

void BWWebView::Reload() {
    auto* view = gameObject()->GetComponent<platform::WebView>();
    if (view && view->hasNativeView())
        view->Reload();
    else
        Init();
}

}  // namespace Brimwell
