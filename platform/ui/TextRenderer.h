#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Font;
class Texture;

// What a text is drawn as; every field is part of the cache key.
struct TextStyle {
    std::string text;
    int pixelSize = 14;
    float pixelsPerUnit = 1;  // for <size=n>
    bool bold = false;
    Color color;        // alpha is left to drawing
    int wrapWidth = 0;  // pixels; 0 never wraps
    int maxHeight = 0;  // pixels; lines that do not fit are dropped; 0 keeps all
    float lineSpacing = 1;
    float alignX = 0;  // where shorter lines sit: 0 left, 0.5 centre, 1 right
    bool richText = true;
};

// A laid-out text. Pixels, origin top-left.
struct RenderedText {
    std::shared_ptr<const Texture> texture;  // empty for an empty text
    int width = 0, height = 0;
    int lineCount = 0;
    Rect caret;  // zero-width rectangle where typing continues, one line high
    // Where each piece of a link was drawn, in pixels from the top-left of the block.
    struct LinkBox {
        std::string id;
        Rect box;
    };
    std::vector<LinkBox> links;
};

// Lays out (rich text, explicit line breaks, wrapping) and renders texts with SDL_ttf. Lines
// wrap at spaces and between Japanese characters, except that closing marks, small kana and the
// long vowel mark never start a line and opening brackets never end one. A text that marks its
// break opportunities with zero-width spaces (U+200B, never drawn) wraps Japanese only there, so
// its phrases stay whole; a word or phrase wider than a whole line still breaks between
// characters, by the same rules where it can. Results are cached by style, least recently used
// first out, within an entry count and a pixel budget.
class TextRenderer {
public:
    static constexpr size_t kMaxEntries = 256;
    static constexpr size_t kMaxPixels = 16u << 20;
    // What one text may take: longer texts are cut (at a character) and end in an ellipsis; a
    // block larger than the pixel limit is cut at its right and bottom edges. No text, however
    // long, takes more than a few MB to lay out, draw and cache.
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxTextPixels = 1u << 22;

    static std::shared_ptr<const RenderedText> Render(const Font& font, const TextStyle& style);
    // Size in pixels, without rendering.
    static Vec2 Measure(const Font& font, const TextStyle& style);

    static size_t cachedCount();
    static void ClearCache();
};

}  // namespace platform
