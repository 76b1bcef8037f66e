#include "game/gdpr/RichTextOpenHyperlinks.h"

#include "game/gdpr/TermsType.h"
#include "game/panels/TermsUI.h"
#include "platform/ui/Canvas.h"

namespace TillowPackage::GDPR {

void RichTextOpenHyperlinks::OpenLink(const std::string& linkId) {
    const std::string scheme = std::string(kInGameScheme) + "://";
    if (linkId.compare(0, scheme.size(), scheme) != 0) {
        HALCY::Common::RichTextOpenHyperlinks::OpenLink(linkId);
        return;
    }
    const std::string rest = linkId.substr(scheme.size());
    if (rest.substr(0, rest.find(';')) != "PrivacyPolicy" || !targetCanvas) return;
    TermsUI* viewer =
        TermsUI::Create(targetCanvas->gameObject(), TermsType::PrivacyPolicy, false, true, true);
    // Shown through the back-key stack, so the back key closes this viewer before what it opened from.
    if (viewer) viewer->ShowUI();
}

}  // namespace TillowPackage::GDPR
