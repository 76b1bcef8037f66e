#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class Button;
class SceneObject;
class Text;

// The page view of this desktop platform: the system browser. Over its area (margins in screen
// pixels from the screen's edges, each clamped at 0) it shows a card with the page's address and
// an "open page" control. The page opens in the browser on a tap of the control only, never by
// itself: loading, reloading or showing the view opens nothing, and at most one page opens in a
// frame however many views were tapped. A tap reports onStarted, then onLoaded when the browser
// took the address or onError when it did not (a refused scheme, no window). Once a hook pattern
// is set, a tap whose address matches it is a navigation the view hands out: onHooked, and no
// other event. The host needs a RectTransform inside a canvas.
class WebView : public Behaviour {
    JB_COMPONENT(WebView)
public:
    using UrlCallback = std::function<void(const std::string& url)>;
    struct Callbacks {
        UrlCallback onError, onHttpError, onStarted, onLoaded, onHooked;
    };
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    std::string openPageLabel = "Open page";

    // Builds the control on first call (hidden until SetVisibility) and takes the callbacks.
    void Init(Callbacks callbacks);
    bool hasNativeView() const { return static_cast<bool>(page_); }
    void SetMargins(int left, int top, int right, int bottom);
    const Margins& margins() const { return margins_; }
    void SetVisibility(bool visible);
    bool visible() const { return visible_; }
    void LoadURL(const std::string& url);
    const std::string& url() const { return url_; }
    // Shows the page's card again as first loaded; opens nothing.
    void Reload();
    // ECMAScript patterns; an empty one matches nothing. Only the hook pattern acts here: the
    // browser, not this view, follows links, so nothing is ever allowed or denied.
    void SetURLPattern(const std::string& allow, const std::string& deny, const std::string& hook);
    // The control's tap.
    void OpenPage();

    void OnDestroy() override;

private:
    void Place();
    void ShowAddress(bool failed);
    Callbacks callbacks_;
    Margins margins_;
    bool visible_ = false;
    std::string url_;
    std::string hook_;
    Ref<SceneObject> page_;
    Ref<Text> address_;
    Ref<Text> label_;
};

}  // namespace platform
