#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/HCUIPopup.h"
#include "game/gdpr/TermsType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Font;
class RectTransform;
class SceneObject;
}  // namespace platform

namespace TillowPackage::GDPR {

// Base of the consent popups and terms viewers: finds a terms text and fills a scroll view's
// content with it, in elements of at most 100 lines each (one large text is slow to lay out).
class TermsBase : public HALCY::Common::HCUIPopup {
    JB_COMPONENT(TermsBase)
public:
    // How a text element made from nothing looks.
    struct ContentTextInfo {
        std::shared_ptr<platform::Font> font;
        std::shared_ptr<platform::Font> rich_Font;
        int32_t fontSize = 28;
        platform::Color color;
        float width = 0;
    };

    static constexpr int kLinesPerElement = 100;

    // The resource path of a terms text by type and region (links are always on); none without
    // settings, empty for an unknown type.
    static std::optional<std::string> GetFilePath(TermsType type, bool& useLink);
    static int GetTitleStringNumber(TermsType type);
    // Destroys the content's active children; inactive ones (templates) stay.
    static void ClearContent(platform::RectTransform* content);
    static void AddTextToContent(const std::string& filePath, platform::RectTransform* content,
                                 platform::SceneObject* textPrefab, bool useLink);
    static void AddTextToContent(const std::string& filePath, platform::RectTransform* content,
                                 const ContentTextInfo& textInfo, bool useLink);
    static platform::SceneObject* CreateText(const std::string& text, platform::RectTransform* parent,
                                             platform::SceneObject* textPrefab, bool useLink);
    static platform::SceneObject* CreateText(const std::string& text, platform::RectTransform* parent,
                                             const ContentTextInfo& textInfo, bool useLink);
    // The text cut into elements: lines joined by "\n", kLinesPerElement to an element, and the
    // rest after the last line as one more (empty when the count is a multiple). An element also
    // ends early at a line end where the next line would take it past the bytes one text may draw
    // (TextRenderer::kMaxTextBytes).
    static std::vector<std::string> SplitIntoElements(const std::string& text);
};

}  // namespace TillowPackage::GDPR
