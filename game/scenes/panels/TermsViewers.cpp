/*
 * Registers two viewers for terms, one with scrolling text and one with a web view. ViewerRoot
 * builds the common frame and the viewer component, and each builder then adds its content in the
 * same rectangle under the title.
 */
#include "brimwell/WebView/BWWebView.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "game/panels/TermsUI.h"
#include "game/panels/TermsWebView.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;
using namespace TillowPackage::GDPR;

namespace {

// The viewer's frame: the backdrop, the title at the top and the round close button; returns the
// title. The viewer sits on the layer "CommonPopup", above everything the options show.
template <class Viewer>
std::unique_ptr<SceneObject> ViewerRoot(const std::string& name, Viewer*& viewer) {
    auto root = SceneObject::CreateTemplate(name);
    root->AddComponent<RectTransform>()->Stretch();
    viewer = root->AddComponent<Viewer>();
    viewer->canvasTag = "CommonPopup";
    Backdrop(*root, kCream);
    // Shifted 20 to the left to clear the close button: the title ends at x 220 and the button
    // begins at 262.
    Text* title = FrameworkLabel(*root, "TXT_Title", 20102, {-20, 720}, {480, 80}, 42, kPink);
    title->fontStyle = Text::FontStyle::Bold;
    // Keeps the localization component rather than the Text, so the title must come from
    // FrameworkLabel and not from a plain Label.
    viewer->titleText = title->gameObject()->GetComponent<HALCY::Common::HCLocalizationText>();
    viewer->closeButton = RoundButton(*root, "BTN_Close", "close", {310, 720}, 96, {});
    return root;
}

std::unique_ptr<SceneObject> TextViewer() {
    TermsUI* viewer = nullptr;
    auto root = ViewerRoot("Terms", viewer);
    // Covers y -730 to 650, ending 30 below the title. TextScroll also fills contentText with the
    // hidden element that the text blocks are copied from.
    viewer->contentScroll = TextScroll(*root, "Content", {0, -40}, {690, 1380}, viewer->contentText);
    return root;
}

std::unique_ptr<SceneObject> WebViewer() {
    TermsWebView* viewer = nullptr;
    auto root = ViewerRoot("TermsWeb", viewer);
    RectTransform* page = Node(*root, "WebView", {0, -40}, {690, 1380});
    viewer->termsWebView = page->gameObject()->AddComponent<Brimwell::BWWebView>();
    return root;
}

}  // namespace

void RegisterTermsViewerTemplates() {
    Resources::RegisterTemplate("GDPR/Terms", TextViewer);
    Resources::RegisterTemplate("GDPR/TermsWeb", WebViewer);
}
