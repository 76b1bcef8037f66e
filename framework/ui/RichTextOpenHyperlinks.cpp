/*
 * A tap is turned into a link id by the text's hit test, logged, and passed to OpenLink, which
 * converts it with AddressOf and gives it to the system.
 */
#include "framework/ui/RichTextOpenHyperlinks.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"

namespace HALCY::Common {

void RichTextOpenHyperlinks::Start() { textMeshPro = gameObject()->GetComponent<platform::Text>(); }

std::string RichTextOpenHyperlinks::AddressOf(const std::string& linkId) {
    const size_t sep = linkId.find("://");
    if (sep != std::string::npos && linkId.compare(0, sep, "mailto") == 0)
        return "mailto:" + linkId.substr(sep + 3);
    return linkId;
}

void RichTextOpenHyperlinks::OnPointerClick(const platform::PointerEventData& eventData) {
    // Looks again if Start found no text or has not run.
    if (!textMeshPro) textMeshPro = gameObject()->GetComponent<platform::Text>();
    if (!targetCanvas && autoFindParentCanvasIfNull)
        targetCanvas = gameObject()->GetComponentInParent<platform::Canvas>();
    if (!textMeshPro || !targetCanvas) return;
    const std::string link = textMeshPro->FindLinkAt(eventData.position);
    if (link.empty()) return;
    platform::Debug::Log("OnPointerClick = " + link);
    OpenLink(link);
}

void RichTextOpenHyperlinks::OpenLink(const std::string& linkId) {
    platform::Device::OpenURL(AddressOf(linkId));
}

}  // namespace HALCY::Common
