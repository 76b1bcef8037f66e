#pragma once
#include <string>

#include "framework/ui/RichTextOpenHyperlinks.h"

namespace TillowPackage::GDPR {

// The terms texts' link opener: "gosomewhere://PrivacyPolicy" (alone or followed by ";...")
// opens the privacy policy in a text viewer over the target canvas, and other "gosomewhere"
// targets open nothing; every other link opens as the framework's opener does.
class RichTextOpenHyperlinks : public HALCY::Common::RichTextOpenHyperlinks {
    JB_COMPONENT(RichTextOpenHyperlinks)
public:
    static constexpr const char* kInGameScheme = "gosomewhere";

protected:
    void OpenLink(const std::string& linkId) override;
};

}  // namespace TillowPackage::GDPR
