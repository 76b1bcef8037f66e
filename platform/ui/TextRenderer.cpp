/*
 * Lays out styled text with SDL_ttf, draws it into one texture and caches the outcome. Render and
 * Measure shorten overlong text, build a key and look it up; on a miss LayOut runs LayoutBuilder,
 * which turns runs into atoms, atoms into lines and lines into pixel metrics. Render goes on to
 * Compose, which draws the segments, while Measure stops at the size. Both caches sit in one
 * static object without a lock, so calls must not run on several threads at once.
 */
#include "platform/ui/TextRenderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/crypto/Utf.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace platform {
namespace {

// Next to these characters a line may break without a space, subject to the two rule sets below.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool In(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }
// Japanese line-breaking rules: closing marks, small kana and the long vowel mark never start
// a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
    // Together with NoBreakAfter this leaves 「東京」。 a single place to break, between 東 and 京.
    return In(
        U"、。，．・：；？！ー）」』】〕〉》’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥)]},.!?:;%", c);
}
bool NoBreakAfter(char32_t c) { return In(U"（「『【〔〈《‘“([{", c); }
// 0x3000 is the full-width space of Japanese text. A no-break space is not listed and so stays
// inside its word.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// A zero-width space marks where a line may break; it is never drawn.
constexpr char32_t kBreakMark = 0x200B;
// The same mark as UTF-8 bytes, for searching run text that has not been decoded.
constexpr std::string_view kBreakMarkUtf8 = "\u200b";

// Points into a run by index and byte offsets instead of copying text, so it holds only as long as
// the runs keep their order and content.
struct Segment {
    int run;
    size_t begin, end;  // bytes of the run's text
};

// The unit of line breaking. A word may span several runs: "a<b>b</b>" is one atom with two
// segments.
struct Atom {
    enum class Kind { Word, Space, Newline } kind;
    std::vector<Segment> segs;
    float width = 0;
};

// Merging neighbouring ranges lets a word be measured and drawn as one string. A skipped break
// mark leaves a gap in the bytes, so the parts around it stay separate and the mark never reaches
// the font.
void Append(std::vector<Segment>& segs, Segment s) {
    if (!segs.empty() && segs.back().run == s.run && segs.back().end == s.begin)
        segs.back().end = s.end;
    else
        segs.push_back(s);
}

struct Line {
    std::vector<Segment> segs;
    int width = 0;
    int top = 0;
    int ascent = 0;
    int height = 0;   // glyph box height
    int advance = 0;  // to the next line's top
};

struct Layout {
    std::vector<TextRun> runs;
    std::vector<Line> lines;
    int width = 0, height = 0;
    Line metricsOfEmpty;  // for an empty text's caret
};

// Holds the font and style by reference, so both must outlive it. The three steps of Build each
// read what the one before left, and the finished layout is moved out, so a builder serves one
// call.
class LayoutBuilder {
public:
    LayoutBuilder(const Font& font, const TextStyle& style) : font_(font), style_(style) {
        TextRun base{"", std::max(1, style.pixelSize), style.bold, style.color, ""};
        layout_.runs = RichText::Parse(style.text, base, style.pixelsPerUnit, style.richText);
        base_ = base;
    }

    Layout Build() {
        BuildAtoms();
        BreakLines();
        Measure();
        return std::move(layout_);
    }

private:
    TTF_Font* FontOf(const TextRun& r) const { return font_.At(r.pixelSize, r.bold); }

    float Width(const Segment& s) const {
        const TextRun& r = layout_.runs[s.run];
        TTF_Font* f = FontOf(r);
        int w = 0, h = 0;
        std::string piece = r.text.substr(s.begin, s.end - s.begin);
        // A missing font or an empty piece counts as zero width. The copy above supplies the
        // terminated string that SDL_ttf needs.
        if (f && !piece.empty()) TTF_SizeUTF8(f, piece.c_str(), &w, &h);
        return static_cast<float>(w);
    }

    void BuildAtoms() {
        // A text with break marks keeps its Japanese phrases whole: it breaks at the marks and
        // at spaces only, not between any two Japanese characters.
        bool marked = false;
        for (const TextRun& r : layout_.runs)
            marked = marked || r.text.find(kBreakMarkUtf8) != std::string::npos;
        Atom word{Atom::Kind::Word, {}, 0};
        auto closeWord = [&] {
            if (!word.segs.empty()) atoms_.push_back(std::move(word));
            word = Atom{Atom::Kind::Word, {}, 0};
        };
        char32_t prev = 0;
        bool atMark = false;
        for (int r = 0; r < static_cast<int>(layout_.runs.size()); ++r) {
            std::string_view text = layout_.runs[r].text;
            for (size_t i = 0; i < text.size();) {
                size_t begin = i;
                char32_t c = Utf::Decode(text, i);
                Segment seg{r, begin, i};
                if (c == kBreakMark) {
                    // prev is left as it was, so the next break test compares the characters on
                    // both sides of the mark.
                    atMark = true;
                    continue;
                }
                if (c == '\n') {
                    closeWord();
                    atoms_.push_back({Atom::Kind::Newline, {}, 0});
                } else if (IsSpace(c)) {
                    closeWord();
                    // Adjacent spaces share one atom; BreakLines remembers a single pending atom
                    // and depends on this.
                    if (atoms_.empty() || atoms_.back().kind != Atom::Kind::Space)
                        atoms_.push_back({Atom::Kind::Space, {}, 0});
                    Append(atoms_.back().segs, seg);
                } else {
                    // One Japanese neighbour is enough: "abc漢" may break before 漢, while two Latin
                    // letters need a space or a mark between them.
                    bool opportunity = atMark || (!marked && (IsCjk(c) || IsCjk(prev)));
                    if (!word.segs.empty() && opportunity && MayBreakBetween(prev, c)) closeWord();
                    Append(word.segs, seg);
                }
                prev = c;
                atMark = false;
            }
        }
        closeWord();
        // Widths are taken last because segments still grow while characters are being appended.
        for (Atom& a : atoms_) a.width = Width(a.segs);
    }

    static bool MayBreakBetween(char32_t before, char32_t after) {
        return !NoBreakAfter(before) && !NoBreakBefore(after);
    }

    float Width(const std::vector<Segment>& segs) const {
        float w = 0;
        for (const Segment& s : segs) w += Width(s);
        return w;
    }

    // A word wider than a line in pieces of one character each, except where a line may not
    // break between two characters.
    std::vector<Atom> CharacterPieces(const Atom& a) const {
        std::vector<Atom> pieces;
        char32_t prev = 0;
        for (const Segment& s : a.segs) {
            std::string_view text = layout_.runs[s.run].text;
            for (size_t i = s.begin; i < s.end;) {
                size_t begin = i;
                char32_t c = Utf::Decode(text, i);
                // "(ab)" becomes "(a" and "b)", since the brackets may not be parted from their
                // neighbours.
                if (pieces.empty() || MayBreakBetween(prev, c)) pieces.push_back({Atom::Kind::Word, {}, 0});
                Append(pieces.back().segs, {s.run, begin, i});
                prev = c;
            }
        }
        for (Atom& p : pieces) p.width = Width(p.segs);
        return pieces;
    }

    // Fills lines greedily, with x as the width used so far. A wrapWidth of 0 turns wrapping off
    // and leaves just the explicit newlines. pending points into atoms_, which must not change
    // during the loop.
    void BreakLines() {
        auto& lines = layout_.lines;
        float wrap = static_cast<float>(style_.wrapWidth);
        Line line;
        float x = 0;
        bool hasContent = false;
        const Atom* pending = nullptr;  // spaces waiting for the next word on the line
        auto place = [&](const std::vector<Segment>& segs, float w) {
            for (const Segment& s : segs) Append(line.segs, s);
            x += w;
            hasContent = true;
        };
        auto newLine = [&] {
            lines.push_back(std::move(line));
            line = Line{};
            x = 0;
            hasContent = false;
        };
        // Wherever it must: between any two characters.
        auto placeByCharacter = [&](const std::vector<Segment>& segs) {
            for (const Segment& s : segs) {
                std::string_view text = layout_.runs[s.run].text;
                for (size_t i = s.begin; i < s.end;) {
                    size_t begin = i;
                    Utf::Decode(text, i);
                    Segment one{s.run, begin, i};
                    float w = Width(one);
                    // Requiring content first gives each line at least one character, so a
                    // character wider than the wrap width is placed rather than producing empty
                    // lines.
                    if (hasContent && x + w > wrap) newLine();
                    place({one}, w);
                }
            }
        };
        for (const Atom& a : atoms_) {
            if (a.kind == Atom::Kind::Newline) {
                // Spaces before an explicit newline stay on their line, unlike those at a wrap.
                if (pending) place(pending->segs, pending->width);
                pending = nullptr;
                // Runs even when the line is empty, so two newlines in a row leave a blank line.
                newLine();
                continue;
            }
            if (a.kind == Atom::Kind::Space) {
                pending = &a;
                continue;
            }
            float space = pending ? pending->width : 0;
            // With a wrap of 100, x at 60, a space of 10 and a word of 40, the sum of 110 sends
            // the word to a new line and the space is dropped.
            if (wrap > 0 && hasContent && x + space + a.width > wrap) {
                newLine();
                pending = nullptr;
                space = 0;
            }
            if (pending) place(pending->segs, space);
            pending = nullptr;
            // The wrap above has already moved a word that fits on a line of its own, so this is
            // left for words that are too wide by themselves or behind leading spaces.
            if (wrap > 0 && x + a.width > wrap) {
                // Wider than a whole line: broken between characters where the rules allow.
                for (const Atom& piece : CharacterPieces(a)) {
                    if (hasContent && x + piece.width > wrap) newLine();
                    // Characters that may not be parted can form a piece wider than the line;
                    // there the break rules give way.
                    if (piece.width > wrap)
                        placeByCharacter(piece.segs);
                    else
                        place(piece.segs, piece.width);
                }
                continue;
            }
            place(a.segs, a.width);
        }
        if (pending) place(pending->segs, pending->width);
        // Text ending in a newline gets an empty last line, where the caret then stands. An empty
        // text gets no line, which Compose handles apart.
        if (hasContent || !lines.empty()) lines.push_back(std::move(line));
    }

    // Takes the largest ascent, height and advance among the line's runs, so mixed sizes fit on
    // one baseline.
    void Metrics(Line& line) const {
        auto take = [&](const TextRun& r) {
            if (TTF_Font* f = FontOf(r)) {
                line.ascent = std::max(line.ascent, TTF_FontAscent(f));
                line.height = std::max(line.height, TTF_FontHeight(f));
                line.advance = std::max(
                    line.advance, static_cast<int>(std::lround(TTF_FontLineSkip(f) * style_.lineSpacing)));
            }
        };
        // A blank line has no run to ask, so the base style gives it its height.
        if (line.segs.empty()) take(base_);
        for (const Segment& s : line.segs) take(layout_.runs[s.run]);
        line.width = 0;
        for (const Segment& s : line.segs) line.width += static_cast<int>(Width(s));
    }

    void Measure() {
        Metrics(layout_.metricsOfEmpty);
        int y = 0;
        std::vector<Line> kept;
        for (Line& line : layout_.lines) {
            Metrics(line);
            line.top = y;
            // Stops at the first line that does not fit, even if a shorter one follows. If that is
            // the very first line, the layout ends up with no lines.
            if (style_.maxHeight > 0 && y + line.height > style_.maxHeight) break;
            layout_.width = std::max(layout_.width, line.width);
            // The last line counts with its height, the earlier ones with their advance: two lines
            // of height 30 and advance 40 make a block of 70.
            layout_.height = y + line.height;
            y += line.advance;
            kept.push_back(std::move(line));
        }
        layout_.lines = std::move(kept);
    }

    const Font& font_;
    const TextStyle& style_;
    TextRun base_;
    std::vector<Atom> atoms_;
    Layout layout_;
};

// Alpha is fixed at 255 and KeyOf leaves it out, so styles whose colour differs only in alpha
// share one texture.
SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// The style with its text cut to kMaxTextBytes at a character boundary, ending in an ellipsis.
const TextStyle& Capped(const TextStyle& style, TextStyle& storage) {
    // Returns the caller's style untouched when it is short enough, which avoids a copy; otherwise
    // the result refers to storage, which must live as long as it is used.
    if (style.text.size() <= TextRenderer::kMaxTextBytes) return style;
    storage = style;
    // Three bytes are kept free for the ellipsis in UTF-8. The loop then steps back over
    // continuation bytes, so no character is cut in half.
    size_t cut = TextRenderer::kMaxTextBytes - 3;
    while (cut > 0 && (static_cast<unsigned char>(storage.text[cut]) & 0xC0) == 0x80) --cut;
    storage.text.resize(cut);
    storage.text += "\u2026";
    return storage;
}

// The layout of the text, a block past the pixel limits keeping its top-left part.
Layout LayOut(const Font& font, const TextStyle& style) {
    Layout layout = LayoutBuilder(font, style).Build();
    layout.width = std::min(layout.width, TextRenderer::kMaxSide);
    layout.height = std::min(layout.height, TextRenderer::kMaxSide);
    // The factors are widened before multiplying, and the division rounds down, so the area stays
    // within the limit.
    if (layout.width > 0 &&
        static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) > TextRenderer::kMaxTextPixels)
        layout.height = static_cast<int>(TextRenderer::kMaxTextPixels / static_cast<size_t>(layout.width));
    return layout;
}

// The result is not null even when there is nothing to draw or the surface cannot be made; size
// and caret are still set and the texture stays empty, which Text::Render checks.
std::shared_ptr<const RenderedText> Compose(const Font& font, const TextStyle& style) {
    Layout layout = LayOut(font, style);
    auto out = std::make_shared<RenderedText>();
    out->width = layout.width;
    out->height = layout.height;
    out->lineCount = static_cast<int>(layout.lines.size());
    if (layout.lines.empty()) {
        out->caret = {0, 0, 0, static_cast<float>(layout.metricsOfEmpty.height)};
        return out;
    }
    const Line& last = layout.lines.back();
    // In a block 200 wide, a centred last line of 80 starts at 60 and puts the caret at 140.
    float lastX = (layout.width - last.width) * style.alignX;
    out->caret = {lastX + last.width, static_cast<float>(last.top), 0, static_cast<float>(last.height)};
    if (layout.width <= 0 || layout.height <= 0) return out;

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return out;
    for (const Line& line : layout.lines) {
        int x = static_cast<int>(std::lround((layout.width - line.width) * style.alignX));
        for (const Segment& s : line.segs) {
            const TextRun& r = layout.runs[s.run];
            TTF_Font* f = font.At(r.pixelSize, r.bold);
            std::string piece = r.text.substr(s.begin, s.end - s.begin);
            SDL_Surface* glyphs = f ? TTF_RenderUTF8_Blended(f, piece.c_str(), ToSdl(r.color)) : nullptr;
            if (!glyphs) continue;
            // Runs do not overlap: copying keeps the glyphs' own alpha instead of blending it
            // with the transparent background.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            // Lines up the baselines: on a line with ascent 40, a run whose font has ascent 25 is
            // drawn 15 pixels lower.
            SDL_Rect at{x, line.top + line.ascent - TTF_FontAscent(f), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            // The box spans the full line height, not just the glyphs. A link that covers several
            // segments adds a box for each of them under the same id.
            if (!r.link.empty())
                out->links.push_back({r.link,
                                      {static_cast<float>(x), static_cast<float>(line.top),
                                       static_cast<float>(glyphs->w), static_cast<float>(line.height)}});
            // SDL_BlitSurface may write a clipped size back into at, so the advance uses the
            // surface's own width.
            x += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    out->texture = Texture::FromSurface(canvas, "text");
    SDL_FreeSurface(canvas);
    return out;
}

// index holds iterators into entries, which stay valid while other entries are moved or removed.
// The two must change together, and pixels must stay the sum of PixelsOf over entries.
struct Cache {
    using Entry = std::pair<std::string, std::shared_ptr<const RenderedText>>;
    std::list<Entry> entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t pixels = 0;
    // Sizes asked for by layout, which measures far more styles than it draws.
    std::unordered_map<std::string, Vec2> measured;
};

constexpr size_t kMaxMeasured = 1024;

Cache& cache() {
    static Cache c;
    return c;
}

// Whatever affects layout or pixels has to be part of the key; a new style field left out here
// would return textures made for another value. %a writes floats exactly, so scales that are
// nearly equal still get different keys.
std::string KeyOf(const Font& font, const TextStyle& s) {
    SDL_Color c = ToSdl(s.color);
    char head[160];
    std::snprintf(head, sizeof head, "#%d|%d|%d|%a|%d|%02x%02x%02x|%d|%d|%a|%a|%d|", font.face().index,
                  font.hasBoldFace(), s.pixelSize, static_cast<double>(s.pixelsPerUnit), s.bold, c.r, c.g,
                  c.b, s.wrapWidth, s.maxHeight, static_cast<double>(s.lineSpacing),
                  static_cast<double>(s.alignX), s.richText);
    return font.face().file + head + s.text;
}

size_t PixelsOf(const RenderedText& t) {
    return static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
}

}  // namespace

std::shared_ptr<const RenderedText> TextRenderer::Render(const Font& font, const TextStyle& whole) {
    TextStyle storage;
    const TextStyle& style = Capped(whole, storage);
    Cache& c = cache();
    std::string key = KeyOf(font, style);
    if (auto it = c.index.find(key); it != c.index.end()) {
        // Moves the entry to the front without copying it; its iterator in index stays valid.
        c.entries.splice(c.entries.begin(), c.entries, it->second);
        return it->second->second;
    }
    std::shared_ptr<const RenderedText> made = Compose(font, style);
    c.entries.emplace_front(key, made);
    c.index[key] = c.entries.begin();
    c.pixels += PixelsOf(*made);
    // Evicts from the least recently used end. The newest entry is kept even when it exceeds
    // kMaxPixels alone, and an evicted text lives on while someone still holds its pointer.
    while (c.entries.size() > 1 && (c.entries.size() > kMaxEntries || c.pixels > kMaxPixels)) {
        // The count and the index read the last entry, so both must be updated before pop_back
        // destroys it.
        c.pixels -= PixelsOf(*c.entries.back().second);
        c.index.erase(c.entries.back().first);
        c.entries.pop_back();
    }
    return made;
}

Vec2 TextRenderer::Measure(const Font& font, const TextStyle& whole) {
    TextStyle storage;
    const TextStyle& style = Capped(whole, storage);
    Cache& c = cache();
    std::string key = KeyOf(font, style);
    // A drawn text already knows its size. Reading it here does not count as a use and leaves the
    // eviction order alone.
    if (auto it = c.index.find(key); it != c.index.end())
        return {static_cast<float>(it->second->second->width),
                static_cast<float>(it->second->second->height)};
    if (auto it = c.measured.find(key); it != c.measured.end()) return it->second;
    Layout layout = LayOut(font, style);
    Vec2 size{static_cast<float>(layout.width), static_cast<float>(layout.height)};
    // The size cache has no order of use, so it is emptied as a whole when full; the cost is
    // measuring again.
    if (c.measured.size() >= kMaxMeasured) c.measured.clear();
    c.measured.emplace(std::move(key), size);
    return size;
}

size_t TextRenderer::cachedCount() { return cache().entries.size(); }

// Replacing the whole object resets the entries, the index, the pixel count and the measured sizes
// together.
void TextRenderer::ClearCache() { cache() = Cache{}; }

}  // namespace platform
