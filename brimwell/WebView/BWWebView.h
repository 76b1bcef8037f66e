#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

namespace Brimwell {

// A web page over this element's rectangle, through the platform's page view (here the system
// browser behind an "open page" control). Set the address and the canvas before it starts; at
// start it places the view over its own screen rectangle and loads the page. After the first
// page has loaded every further navigation is handed to the outside browser.
class BWWebView : public platform::Behaviour {
    JB_COMPONENT(BWWebView)
public:
    // The string-table id of the control's label.
    static constexpr int kOpenPageText = 20201;

    platform::Event<> onError;
    platform::Event<> onHttpError;
    platform::Event<> onLoaded;
    platform::Event<> onStarted;

    void SetURL(const std::string& url) { _url = url; }
    void SetUICanvas(platform::Canvas* canvas);

    void Start() override;
    void Init();
    void Reload();
    // The element's corners in screen pixels (origin bottom-left); the empty rectangle outside
    // a canvas.
    platform::Rect GetScreenRectUI(const platform::RectTransform* rt) const;

private:
    std::string _url;
    platform::Ref<platform::Canvas> _canvas;
};

}  // namespace Brimwell
