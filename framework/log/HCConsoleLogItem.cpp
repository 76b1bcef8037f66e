/*
 * Fills one row of the console's list and measures how tall an entry would be when expanded.
 * SetContent() stores a copy of the entry with its expanded state, and ShownText() derives the
 * text from these, so copying a row later gives what it shows, with its tabs intact. Clicks are
 * passed on to the list view.
 */
#include "framework/log/HCConsoleLogItem.h"

#include <algorithm>

#include "framework/log/HCConsoleLogRecycledListView.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace HALCY::Common {

namespace {

// The font has no tab: a tab shows as spaces (copies keep it).
std::string Displayed(std::string text) {
    // Moves on by 4 to skip the spaces just inserted.
    for (size_t at = 0; (at = text.find('\t', at)) != std::string::npos; at += 4) text.replace(at, 1, "    ");
    return text;
}

}  // namespace

void HCConsoleLogItem::Awake() {
    // The handler holds a Ref and tests it, so a click after the row is gone does nothing.
    if (Button* b = owner().GetComponent<Button>())
        b->onClick += [self = Ref<HCConsoleLogItem>(this)] {
            if (self) self->OnClick();
        };
}

void HCConsoleLogItem::OnClick() {
    if (HCConsoleLogRecycledListView* list = listView.get()) list->OnLogItemClicked(*this);
}

void HCConsoleLogItem::SetContent(const HCConsoleLogEntry& entry, int index, bool expanded) {
    logEntry = entry;
    entryIndex = index;
    isExpanded = expanded;
    if (Text* text = logText.get()) {
        text->supportRichText = false;
        text->horizontalOverflow =
            expanded ? Text::HorizontalWrapMode::Wrap : Text::HorizontalWrapMode::Overflow;
        // A collapsed row shows its first line only.
        text->verticalOverflow =
            expanded ? Text::VerticalWrapMode::Overflow : Text::VerticalWrapMode::Truncate;
        text->SetText(Displayed(ShownText()));
    }
    if (Image* icon = logTypeImage.get()) icon->color = entry.logTypeSpriteRepresentation;
}

std::string HCConsoleLogItem::ShownText() const {
    if (!isExpanded) return logEntry.logString;
    return logEntry.stackTrace.empty() ? logEntry.logString : logEntry.ToString();
}

// Borrows the row's own text component, so its text and both overflow modes must be restored
// before returning. Gives 0 when the text or the row's transform is not set.
float HCConsoleLogItem::CalculateExpandedHeight(const HCConsoleLogEntry& entry) const {
    Text* text = logText.get();
    RectTransform* rt = rectTransform.get();
    if (!text || !rt) return 0;
    // Measured in this row with the whole text wrapped, then put back as it was.
    std::string shown = text->text();
    auto wrap = text->horizontalOverflow;
    auto fit = text->verticalOverflow;
    text->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    text->SetText(Displayed(entry.stackTrace.empty() ? entry.logString : entry.ToString()));
    RectTransform* textRt = text->owner().GetComponent<RectTransform>();
    // The row's height beyond its text is added back: a row of 40 with a text box of 34 has
    // margins of 6, so a wrapped text of 68 needs 74.
    float margins = textRt ? rt->rect().height - textRt->rect().height : 0;
    float height = text->preferredSize().y + margins;
    text->SetText(shown);
    text->horizontalOverflow = wrap;
    text->verticalOverflow = fit;
    return height;
}

}  // namespace HALCY::Common
