#pragma once
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace platform {

// A typeface for interface text, opened at each pixel size it is asked for. SDL_ttf has no
// fallback between fonts, so the interface uses one face that covers Latin and Japanese, and a
// Korean face for texts with Hangul.
class Font {
public:
    struct Face {
        std::string family;
        std::string file;
        int index = 0;  // face inside a collection file
    };

    // The interface font, found once through fontconfig: M+ 1, then VL Gothic, then Noto Sans
    // CJK JP, then any face fontconfig offers for Japanese. nullptr (logged once) when the system
    // has none.
    static std::shared_ptr<Font> Default();
    // A face that covers Korean, found once (Nanum Gothic first); nullptr (logged once) when none.
    static std::shared_ptr<Font> Korean();
    // What a text without a font of its own draws with: Default, or Korean for a text with
    // Hangul that Default cannot draw.
    static Font* For(std::string_view text);
    // The face of a family that covers Japanese, regular or bold; none when not installed.
    [[nodiscard]] static std::optional<Face> FindJapaneseFace(const std::string& family, bool bold);
    // Opens a face (and its bold face, else bold is drawn emboldened); nullptr when unreadable.
    static std::shared_ptr<Font> Open(Face regular, std::optional<Face> bold = std::nullopt);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Face& face() const { return regular_; }
    bool hasBoldFace() const { return bold_.has_value(); }
    bool HasGlyph(char32_t c) const;

    // For drawing inside platform/: the face at a pixel size; nullptr when it cannot be opened.
    _TTF_Font* At(int pixelSize, bool bold) const;

private:
    Font(Face regular, std::optional<Face> bold);
    struct Opened {
        int pixelSize;
        bool bold;
        _TTF_Font* font;
    };
    Face regular_;
    std::optional<Face> bold_;
    mutable std::list<Opened> opened_;  // most recently used first, bounded
};

}  // namespace platform
