#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"

namespace HALCY::Common {

// Opens the link of its rich text that is tapped: "mailto://x" opens the mail address x, any
// other id is opened as it is, through the system's link opener. A derived opener may handle
// schemes of its own (`OpenLink`).
class RichTextOpenHyperlinks : public platform::Behaviour, public platform::PointerHandler {
    JB_COMPONENT(RichTextOpenHyperlinks)
public:
    bool autoFindParentCanvasIfNull = true;
    platform::Ref<platform::Canvas> targetCanvas;

    void Start() override;
    void OnPointerClick(const platform::PointerEventData& eventData) override;

    // What a link id opens.
    static std::string AddressOf(const std::string& linkId);

protected:
    // Called with the tapped link's id, after it is logged.
    virtual void OpenLink(const std::string& linkId);

private:
    platform::Ref<platform::Text> textMeshPro;
};

}  // namespace HALCY::Common
