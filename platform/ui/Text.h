#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class Font;
struct RenderedText;

// A text drawn in its rectangle. Sizes are canvas units (drawn at fontSize times the canvas's
// scale, so text stays sharp on any screen). Lines wrap at the rectangle's width unless the
// horizontal overflow says otherwise; with a truncating vertical overflow the lines that do not
// fit are left out. Rich text (<b>, <color=#rrggbb>, <size=n>) is on by default.
class Text : public Graphic {
    JB_COMPONENT(Text)
public:
    enum class FontStyle { Normal, Bold };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::shared_ptr<Font> font;  // the interface font (Font::Default) when empty
    int fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    bool supportRichText = true;
    // Picks the largest size from min to max at which the whole text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // Canvas units: the width unwrapped, the height wrapped at the current width.
    Vec2 preferredSize() const override;
    // The size the text is drawn at, in canvas units (fontSize unless best fit chose another).
    int drawnFontSize() const;
    // The laid-out text as drawn in its current rectangle; nullptr without a font or a canvas.
    std::shared_ptr<const RenderedText> Rendered() const;
    // Where typing continues, in the rectangle's space (canvas units).
    Rect CaretRect() const;
    // The id of the rich-text link drawn under a screen point (pixels, origin bottom-left);
    // empty beside every link.
    std::string FindLinkAt(Vec2 screen) const;

    void Render(const GraphicContext& context) const override;

private:
    Font* ResolvedFont() const;
    float PixelsPerUnit() const;
    std::shared_ptr<const RenderedText> RenderedIn(const Rect& rect, float pixelsPerUnit) const;
    // The drawn block's top-left corner in the rectangle's space.
    Vec2 BlockOrigin(const RenderedText& r, const Rect& rect, float pixelsPerUnit) const;

    std::string text_;
};

}  // namespace platform
