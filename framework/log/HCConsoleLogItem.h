#pragma once
#include "framework/log/HCConsoleLogEntry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace HALCY::Common {

class HCConsoleLogRecycledListView;

// A row view of the console's list: a background, the severity's mark and the text, plain
// (never markup: a line may contain anything). A click selects or collapses its row.
class HCConsoleLogItem : public platform::Behaviour {
    JB_COMPONENT(HCConsoleLogItem)
public:
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::Text> logText;
    platform::Ref<platform::Image> image;
    platform::Ref<platform::Image> logTypeImage;
    HCConsoleLogEntry logEntry;
    int entryIndex = -1;
    bool isExpanded = false;
    platform::Ref<HCConsoleLogRecycledListView> listView;

    // Shows the entry: one line (the message) or, expanded, message and stack trace wrapped.
    void SetContent(const HCConsoleLogEntry& entry, int index, bool expanded);
    // What the row shows.
    std::string ShownText() const;
    // The height the whole entry takes wrapped at the row's width, in canvas units.
    float CalculateExpandedHeight(const HCConsoleLogEntry& entry) const;

    void Awake() override;

private:
    void OnClick();
};

}  // namespace HALCY::Common
