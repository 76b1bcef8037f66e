#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    Color color;
    std::string link;  // the id of the link the run is part of; empty outside links
    bool operator==(const TextRun&) const = default;
};

// The markup interface texts use: <b>...</b>, <color=#rrggbb>...</color> (or #rrggbbaa),
// <size=n>...</size> with n in canvas units, <link="id">...</link> (or <link=id>) marking a
// tappable link. A tag that is malformed or closes nothing open
// stays as literal text; tags left open run to the end.
class RichText {
public:
    // Runs of the text in the base style, tags applied when `enabled`; sizes are canvas units
    // times pixelsPerUnit. Adjacent runs always differ in style.
    static std::vector<TextRun> Parse(std::string_view text, const TextRun& base, float pixelsPerUnit,
                                      bool enabled);
};

}  // namespace platform
