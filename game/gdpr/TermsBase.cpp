/*
 * Chooses the resource path and title number for a legal text, and turns the loaded text into text
 * objects under a content transform. AddTextToContent loads the text, splits it into bounded
 * elements and calls CreateText for each, which either copies a template or builds an object from
 * nothing. SetLinks keeps the rich text flag and the link opener component in step. Adding does
 * not remove earlier elements; ClearContent does that separately.
 */
#include "game/gdpr/TermsBase.h"

#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/RichTextOpenHyperlinks.h"
#include "game/gdpr/Settings.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRenderer.h"

using namespace platform;
using LinkOpener = TillowPackage::GDPR::RichTextOpenHyperlinks;

namespace TillowPackage::GDPR {
namespace {

// Rich text with its link opener, or plain text without one.
void SetLinks(Text& text, bool useLink, const Settings* s) {
    SceneObject& o = text.owner();
    text.supportRichText = useLink;
    text.horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    text.verticalOverflow = Text::VerticalWrapMode::Truncate;
    if (useLink) {
        // Null settings leave the font alone, which the CreateText without a template relies on
        // because it has already set its own.
        if (s && s->Font_Rich()) text.font = s->Font_Rich();
        if (!o.GetComponent<LinkOpener>()) o.AddComponent<LinkOpener>();
    } else {
        if (s && s->Font_Plain()) text.font = s->Font_Plain();
        // Removed at once because CreateText copies the template right after this, and an opener
        // still attached would be copied too.
        if (auto* opener = o.GetComponent<LinkOpener>()) DestroyImmediate(opener);
    }
}

}  // namespace

// useLink is set before the settings are checked, so the caller gets a value even when no path is
// returned.
std::optional<std::string> TermsBase::GetFilePath(TermsType type, bool& useLink) {
    useLink = true;
    const Settings* s = Settings::instance();
    if (!s) return std::nullopt;
    bool regulated = GDPRFlowUI::Is_COPPA_GDPR_Country();
    std::string path;
    switch (type) {
        case TermsType::TermsOfUse:
            // With the file name "tos", a regulated country gets "tos_en" whatever the current
            // language, and elsewhere Korean gets "tos_kr".
            path = regulated ? s->TermsOfUseFileName() + "_en"
                             : Settings::GetCurrentLanguageTypePath(s->TermsOfUseFileName());
            break;
        case TermsType::PrivacyPolicy:
            Debug::Log(regulated ? "Is COPPA GDPR Country." : "Is Not COPPA GDPR Country.");
            // The regulated policy is a single file without a language suffix.
            path = regulated ? s->PrivacyPolicyGDPRFileName()
                             : Settings::GetCurrentLanguageTypePath(s->PrivacyPolicyFileName());
            break;
        case TermsType::OpensourceLicense: path = s->OpenSourceLicenseFileName(); break;
    }
    Debug::Log("path = " + path);
    return path;
}

// A type added to the enum without a case here gets -1.
int TermsBase::GetTitleStringNumber(TermsType type) {
    switch (type) {
        case TermsType::TermsOfUse: return 20102;
        case TermsType::PrivacyPolicy: return 20103;
        case TermsType::OpensourceLicense: return 20118;
    }
    return -1;
}

void TermsBase::ClearContent(RectTransform* content) {
    if (!content) return;
    for (SceneObject* child : content->owner().children())
        if (child->activeInHierarchy()) Destroy(child);
}

// For example, 250 short lines give elements of 100, 100 and 50 lines, 200 lines give two full
// elements and an empty third, and an empty text gives one empty element.
std::vector<std::string> TermsBase::SplitIntoElements(const std::string& text) {
    std::vector<std::string> elements;
    std::string chunk;
    int lines = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline runs to the end of the text. A newline at the very end
        // adds no extra empty line.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An element stays within what one text may draw; past it the platform would cut it.
        if (lines > 0 && chunk.size() + 1 + line.size() > platform::TextRenderer::kMaxTextBytes) {
            // The current line has not been added yet, so it starts the next element. With 10
            // bytes left, a line of 9 still fits with its newline and one of 10 does not. A single
            // line over the limit is kept whole as its own element.
            elements.push_back(std::move(chunk));
            // A moved-from string has no specified content, so it must be cleared before reuse.
            chunk.clear();
            lines = 0;
        }
        // Tests the line count, not whether the chunk is empty, so blank lines at the start of an
        // element are kept.
        if (lines > 0) chunk += '\n';
        chunk += line;
        if (++lines == kLinesPerElement) {
            elements.push_back(std::move(chunk));
            chunk.clear();
            lines = 0;
        }
        at = end + 1;
    }
    elements.push_back(std::move(chunk));
    return elements;
}

void TermsBase::AddTextToContent(const std::string& filePath, RectTransform* content, SceneObject* textPrefab,
                                 bool useLink) {
    if (!content || !textPrefab || filePath.empty()) return;
    auto text = Resources::LoadText(filePath);
    if (!text) return;
    for (const std::string& element : SplitIntoElements(*text))
        CreateText(element, content, textPrefab, useLink);
    // One rebuild after the last element, not one for each.
    LayoutRebuilder::Rebuild(content->owner());
}

void TermsBase::AddTextToContent(const std::string& filePath, RectTransform* content,
                                 const ContentTextInfo& textInfo, bool useLink) {
    if (!content || filePath.empty()) return;
    auto text = Resources::LoadText(filePath);
    if (!text) return;
    for (const std::string& element : SplitIntoElements(*text))
        CreateText(element, content, textInfo, useLink);
}

SceneObject* TermsBase::CreateText(const std::string& text, RectTransform* parent, SceneObject* textPrefab,
                                   bool useLink) {
    if (!parent || !textPrefab) return nullptr;
    auto* proto = textPrefab->GetComponent<Text>();
    if (!proto) return nullptr;
    // The template itself turns rich or plain once, so every copy comes out alike.
    if (proto->supportRichText != useLink ||
        static_cast<bool>(textPrefab->GetComponent<LinkOpener>()) != useLink)
        SetLinks(*proto, useLink, Settings::instance());
    SceneObject* copy = Instantiate(*textPrefab, &parent->owner());
    copy->GetComponent<Text>()->SetText(text);
    // The copy must be active for ClearContent to remove it later, while a template parked
    // inactive in the same content survives.
    copy->SetActive(true);
    return copy;
}

SceneObject* TermsBase::CreateText(const std::string& text, RectTransform* parent,
                                   const ContentTextInfo& textInfo, bool useLink) {
    if (!parent) return nullptr;
    RectTransform* rt = RectTransform::Create(&parent->owner(), useLink ? "RichText" : "Text");
    rt->owner().localScale = {1, 1, 1};
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->SetAnchoredPosition({0, 0});
    // The width is fixed by the caller. The height of 0 is only a start, as the fitter added below
    // sets it to the text's preferred height.
    rt->sizeDelta = {textInfo.width, 0};
    auto* t = rt->owner().AddComponent<Text>();
    t->fontSize = textInfo.fontSize;
    t->color = textInfo.color;
    t->font = useLink ? textInfo.rich_Font : textInfo.font;
    SetLinks(*t, useLink, nullptr);
    t->SetText(text);
    auto* fitter = rt->owner().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return &rt->owner();
}

}  // namespace TillowPackage::GDPR
