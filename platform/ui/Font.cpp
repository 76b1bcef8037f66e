/*
 * Finds installed typefaces through fontconfig and opens them with SDL_ttf at the pixel sizes
 * asked for. Match is the one search: it turns a family and a language into a face checked for
 * name, weight and characters. Default and Korean run their family lists through it once and keep
 * the outcome for the life of the process, and For chooses between the two by the bytes of a text.
 * Open proves that the regular file can be read; At opens the real sizes and keeps them in a list
 * ordered by last use. A pointer from At lasts until newer sizes push it out or the Font is
 * destroyed.
 */
#include "platform/ui/Font.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Debug.h"

namespace platform {
namespace {

// Counts pairs of size and weight: 12 px regular and 12 px bold take two places.
constexpr size_t kMaxOpenSizes = 32;
// Families tried in order; the older Debian name of M+ 1 is kept for older systems.
const char* const kFamilies[] = {"M PLUS 1", "M+ 1p", "VL Gothic", "Noto Sans CJK JP"};
// Kana, kanji and Latin the interface texts need; a face missing any of them is passed over.
const std::u32string_view kProbe = U"Az0あアゲー漢字。";
// Korean faces, tried in order, and what they must draw.
const char* const kKoreanFamilies[] = {"NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR"};
const std::u32string_view kKoreanProbe = U"Az0가나한글";

// The outcome is kept, failure included, so after a failed start each Open returns nullptr without
// a new attempt or log line.
bool InitTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Debug::LogError(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

// Takes copies because it lowers them in place. The unsigned char parameter matters: std::tolower
// is undefined for negative values, which the bytes of a non-ASCII name can be.
bool SameName(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(a), lower(b);
    return a == b;
}

// A font can carry its family under several names, for example one per language, so the names are
// tried until fontconfig has no more.
bool HasFamily(FcPattern* p, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameName(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

// A pattern without a character set counts as not covering.
bool CoversProbe(FcPattern* p, std::u32string_view probe) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch) return false;
    for (char32_t c : probe)
        if (!FcCharSetHasChar(cs, c)) return false;
    return true;
}

// Empty family: whatever fontconfig prefers for the language (":lang=ja").
std::optional<Font::Face> Match(const std::string& family, bool bold, const char* lang = ":lang=ja",
                                std::u32string_view probe = kProbe) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(lang));
    if (!pattern) return std::nullopt;
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions on the finished pattern before matching; they apply
    // the user's configuration and fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // Returns the nearest font even when the family is not installed, which is why name, weight
    // and characters are all checked on the result.
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    std::optional<Font::Face> face;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0, weight = 0;
    // A family without a bold face can answer with its regular one. Refusing anything lighter than
    // demi-bold leaves the bold face empty, and At then emboldens the regular face instead.
    bool weightOk = !bold || (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                              weight >= FC_WEIGHT_DEMIBOLD);
    if ((family.empty() || HasFamily(found, family)) && weightOk && CoversProbe(found, probe) &&
        FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        FcPatternGetString(found, FC_FAMILY, 0, &name);
        // The name and file pointers belong to the found pattern, so they are copied into the Face
        // before the pattern is destroyed.
        face = Font::Face{name ? reinterpret_cast<const char*>(name) : family,
                          reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(found);
    return face;
}

}  // namespace

std::optional<Font::Face> Font::FindJapaneseFace(const std::string& family, bool bold) {
    return Match(family, bold);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        for (const char* family : kFamilies)
            if (auto regular = Match(family, false)) return Open(*regular, Match(family, true));
        // Bold is searched under the family just found, so both weights come from one typeface.
        if (auto any = Match("", false)) return Open(*any, Match(any->family, true));
        Debug::LogError("Font: no installed font covers Japanese (install fonts-mplus or fonts-vlgothic)");
        return std::shared_ptr<Font>();
    }();
    return font;
}

// Same search as Default with the Korean lists. A miss is only a warning, since For can still
// return the default font.
std::shared_ptr<Font> Font::Korean() {
    static std::shared_ptr<Font> font = [] {
        for (const char* family : kKoreanFamilies)
            if (auto regular = Match(family, false, ":lang=ko", kKoreanProbe))
                return Open(*regular, Match(family, true, ":lang=ko", kKoreanProbe));
        if (auto any = Match("", false, ":lang=ko", kKoreanProbe))
            return Open(*any, Match(any->family, true, ":lang=ko", kKoreanProbe));
        Debug::LogWarning("Font: no installed font covers Korean (install fonts-nanum)");
        return std::shared_ptr<Font>();
    }();
    return font;
}

// The result stays owned by the static pointers in Default and Korean. It is nullptr when Default
// found nothing and the text has no Hangul, or Korean found nothing either.
Font* Font::For(std::string_view text) {
    // Hangul syllables (EA B0 80 .. ED 9E A3 in UTF-8) and jamo (E1 84..87, E3 84 B1..E3 86 8E).
    auto hangul = [&] {
        // Every byte is tried as a lead byte. In valid UTF-8 continuation bytes are 80 to BF, so
        // none is mistaken for one. 가 is EA B0 80 and matches the first test; a character starting
        // EA AF does not.
        for (size_t i = 0; i + 2 < text.size(); ++i) {
            auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
            if ((b(0) >= 0xEA && b(0) <= 0xED && (b(0) != 0xEA || b(1) >= 0xB0)) ||
                (b(0) == 0xE1 && b(1) >= 0x84 && b(1) <= 0x87) ||
                (b(0) == 0xE3 && (b(1) == 0x84 || b(1) == 0x85 || b(1) == 0x86)))
                return true;
        }
        return false;
    };
    Font* fallback = Default().get();
    // Asked once, since the default font does not change. When it draws Hangul the scan is
    // skipped, and the Korean search waits for the first text that needs it.
    static const bool defaultDrawsHangul = fallback && fallback->HasGlyph(U'가');
    if (defaultDrawsHangul || !hangul()) return fallback;
    Font* korean = Korean().get();
    return korean ? korean : fallback;
}

// The trial at 16 px covers the regular file alone; a bold file that cannot be opened shows up
// later in At.
std::shared_ptr<Font> Font::Open(Face regular, std::optional<Face> bold) {
    if (!InitTtf()) return nullptr;
    TTF_Font* probe = TTF_OpenFontIndex(regular.file.c_str(), 16, regular.index);
    if (!probe) {
        Debug::LogError("Font: cannot open " + regular.file + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_CloseFont(probe);
    return std::shared_ptr<Font>(new Font(std::move(regular), std::move(bold)));
}

Font::Font(Face regular, std::optional<Face> bold) : regular_(std::move(regular)), bold_(std::move(bold)) {}

Font::~Font() {
    for (auto& o : opened_) TTF_CloseFont(o.font);
}

// Looks at the regular face only, and its 16 px copy takes a place in the list of open sizes.
bool Font::HasGlyph(char32_t c) const {
    TTF_Font* f = At(16, false);
    return f && TTF_GlyphIsProvided32(f, c);
}

TTF_Font* Font::At(int pixelSize, bool bold) const {
    // Clamped before the search, so sizes 0 and 1 share one entry.
    pixelSize = std::max(1, pixelSize);
    for (auto it = opened_.begin(); it != opened_.end(); ++it) {
        if (it->pixelSize != pixelSize || it->bold != bold) continue;
        // Splicing relinks the node without copying it, so the iterator is still good on the next
        // line.
        opened_.splice(opened_.begin(), opened_, it);
        return it->font;
    }
    const Face& face = bold && bold_ ? *bold_ : regular_;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!f) {
        Debug::LogWarning("Font: cannot open " + face.file + " at " + std::to_string(pixelSize) +
                          " px: " + TTF_GetError());
        // A failure is not remembered: the next call for this size tries and logs again.
        return nullptr;
    }
    // The style is set on a handle stored under bold, so the regular handle of the same size keeps
    // its look.
    if (bold && !bold_) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    opened_.push_front({pixelSize, bold, f});
    // The new entry is at the front, so the one closed here is the least recently used and not the
    // one returned.
    if (opened_.size() > kMaxOpenSizes) {
        TTF_CloseFont(opened_.back().font);
        opened_.pop_back();
    }
    return f;
}

}  // namespace platform
