/*
 * Shows a card in place of a web page and hands its address to Device::OpenURL when the control is
 * tapped. Init builds the card; the setters store their values and touch the card only once it
 * exists, so they work before Init too. A tap runs OpenPage, which drops it or reports it through
 * the callbacks. The frame guard is shared by all views, while the rest of the changing state
 * belongs to one view.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <regex>

#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Frame of the last page opened by any view, so that one tap never opens two.
uint64_t lastOpenFrame = 0;
// Tells "nothing opened yet" apart from a page opened in frame 0, the value lastOpenFrame starts
// with.
bool openedAny = false;
// Clearing the flag is enough: lastOpenFrame is compared only while openedAny is true, so a frame
// number left over cannot block a tap.
[[maybe_unused]] const bool reset = ResetWhenEngineEnds([] { openedAny = false; });

const Color kPage = Color::FromRGBA8(250, 250, 252);
const Color kInk = Color::FromRGBA8(70, 70, 84);
const Color kFailed = Color::FromRGBA8(200, 60, 60);
const Color kControl = Color::FromRGBA8(86, 150, 240);

// The pattern must cover the whole address: "app:.*" matches "app:close", "app:" alone does not. A
// malformed pattern counts as no match, so the tap goes on to open the page.
bool Matches(const std::string& pattern, const std::string& url) {
    if (pattern.empty()) return false;
    try {
        return std::regex_match(url, std::regex(pattern));
    } catch (const std::regex_error&) {
        Debug::LogError("WebView: the pattern " + pattern + " is not a regular expression");
        return false;
    }
}

Text* Caption(SceneObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, int size) {
    RectTransform* r = RectTransform::Create(parent, name);
    r->SetAnchors(anchorMin, anchorMax);
    // Makes the text 24 units narrower than the span between its anchors.
    r->sizeDelta = {-24, 0};
    auto* text = r->gameObject()->AddComponent<Text>();
    text->fontSize = size;
    text->color = kInk;
    text->alignment = TextAnchor::MiddleCenter;
    // An address may hold characters that look like markup; they are to be shown as they are.
    text->supportRichText = false;
    return text;
}

}  // namespace

void WebView::Init(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
    // A second Init replaces the callbacks and keeps the card already built.
    if (page_) return;
    // Place needs this rectangle to convert screen points. Returning here leaves page_ empty, so a
    // later Init can still build the card.
    if (!gameObject()->GetComponent<RectTransform>()) {
        Debug::LogError("WebView on " + gameObject()->name + " has no RectTransform to show a page in");
        return;
    }
    RectTransform* page = RectTransform::Create(gameObject(), "WebViewPage");
    page_ = page->gameObject();
    page->gameObject()->AddComponent<Image>()->color = kPage;
    address_ = Caption(page->gameObject(), "Address", {0, 0.55f}, {1, 0.85f}, 24);
    RectTransform* control = RectTransform::Create(page->gameObject(), "OpenPage");
    control->SetSize({300, 84});
    control->SetAnchoredPosition({0, -30});
    auto* image = control->gameObject()->AddComponent<Image>();
    image->color = kControl;
    image->raycastTarget = true;
    control->gameObject()->AddComponent<Button>()->onClick += MakeAction(this, &WebView::OpenPage);
    label_ = Caption(control->gameObject(), "Label", {0, 0}, {1, 1}, 30);
    label_->color = Color::white();
    label_->fontStyle = Text::FontStyle::Bold;
    // Visibility, margins and address may have been set before the card existed; these calls apply
    // the stored values.
    page_->SetActive(visible_);
    Place();
    ShowAddress(false);
}

void WebView::SetMargins(int left, int top, int right, int bottom) {
    margins_ = {std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)};
    Place();
}

// The card covers the margins' area, converted into the host's rectangle.
void WebView::Place() {
    if (!page_) return;
    auto* host = gameObject()->GetComponent<RectTransform>();
    auto* page = page_->GetComponent<RectTransform>();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vec2 lowerLeft{static_cast<float>(margins_.left), static_cast<float>(margins_.bottom)};
    // Keeps the corners from crossing when the margins exceed the screen: at width 800 with left
    // 500 and right 400, x is max(500, 400) = 500 and the card is 0 wide.
    const Vec2 upperRight{std::max(lowerLeft.x, w - static_cast<float>(margins_.right)),
                          std::max(lowerLeft.y, h - static_cast<float>(margins_.top))};
    const Vec2 a = host->ScreenToLocal(lowerLeft), b = host->ScreenToLocal(upperRight);
    // Both anchors sit on the host's pivot, so sizeDelta is the card's full size, and the zero
    // pivot makes its position the lower left corner.
    page->SetAnchors(host->pivot, host->pivot);
    page->pivot = {0, 0};
    // Taking the minimum and the absolute difference keeps the size positive even if the
    // conversion swaps the corners.
    page->SetAnchoredPosition({std::min(a.x, b.x), std::min(a.y, b.y)});
    page->sizeDelta = {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void WebView::SetVisibility(bool visible) {
    visible_ = visible;
    if (page_) page_->SetActive(visible);
}

void WebView::LoadURL(const std::string& url) {
    url_ = url;
    ShowAddress(false);
}

void WebView::Reload() { ShowAddress(false); }

void WebView::SetURLPattern(const std::string& /*allow*/, const std::string& /*deny*/,
                            const std::string& hook) {
    hook_ = hook;
}

void WebView::ShowAddress(bool failed) {
    // The label is read afresh each time, so a change to openPageLabel appears at the next load,
    // reload or tap that tries the browser.
    if (label_) label_->SetText(openPageLabel);
    if (!address_) return;
    address_->SetText(url_);
    address_->color = failed ? kFailed : kInk;
}

void WebView::OpenPage() {
    if (!page_ || !visible_ || url_.empty()) return;
    const uint64_t frame = Time::frameCount();
    if (openedAny && frame == lastOpenFrame) {
        Debug::Log("WebView: a page was already opened in this frame; " + url_ + " is not opened");
        return;
    }
    // The frame is claimed before any callback runs, so a callback that calls OpenPage again is
    // turned away, and a hooked tap uses up the frame as well.
    openedAny = true;
    lastOpenFrame = frame;
    if (Matches(hook_, url_)) {
        if (callbacks_.onHooked) callbacks_.onHooked(url_);
        return;
    }
    if (callbacks_.onStarted) callbacks_.onStarted(url_);
    const bool opened = Device::OpenURL(url_);
    ShowAddress(!opened);
    const UrlCallback& outcome = opened ? callbacks_.onLoaded : callbacks_.onError;
    if (outcome) outcome(url_);
}

// Releases whatever the callbacks captured, and a later tap reports to nobody.
void WebView::OnDestroy() { callbacks_ = {}; }

}  // namespace platform
