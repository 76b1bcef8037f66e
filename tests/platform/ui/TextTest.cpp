/*
 * Tests fonts, rich text markup, line breaking, the cache of rendered texts and the Text
 * component. TextTest loads the default font and offers Style and Size, which most expected widths
 * and heights come from, so the checks hold for whichever face is installed. TextComponentTest
 * adds the UI fixture, to compare what a component reports on a canvas with what TextRenderer
 * measures directly. The tests often read the caret, which stands after the last character: its x
 * is the width of the last line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRenderer.h"
#include "tests/platform/ui/UIFixture.h"

using namespace platform;

namespace {

// Seven characters of three UTF-8 bytes each; the cut test at the end depends on that size.
const std::string kStart = "ゲームスタート";

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the font
        // without checking it.
        ASSERT_NE(font, nullptr) << "no Japanese font installed";
    }
    // A wrap width of 0 leaves the text unwrapped. The size is 32 pixels throughout, so a test
    // that needs another one changes the returned style.
    TextStyle Style(std::string text, int wrap = 0) {
        TextStyle s;
        s.text = std::move(text);
        s.pixelSize = 32;
        s.wrapWidth = wrap;
        return s;
    }
    Vec2 Size(const std::string& text) { return TextRenderer::Measure(*font, Style(text)); }

    std::shared_ptr<Font> font;
};

TEST_F(TextTest, JapaneseRendersWithRealGlyphs) {
    // M+ 1 comes first wherever it is installed.
    if (auto mplus = Font::FindJapaneseFace("M PLUS 1", false)) {
        EXPECT_EQ(font->face().file, mplus->file);
    }
    for (char32_t c : std::u32string(U"ゲームスタート漢字Az"))
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
    EXPECT_FALSE(font->HasGlyph(U'\uE000'));  // private use: the missing-glyph box

    auto rendered = TextRenderer::Render(*font, Style(kStart));
    ASSERT_TRUE(rendered->texture);
    EXPECT_GT(rendered->width, 0);
    EXPECT_GT(rendered->height, 0);
    EXPECT_EQ(rendered->lineCount, 1);
    // Seven boxes measure differently from the seven katakana.
    EXPECT_NE(Size(kStart).x, Size("\uE000\uE001\uE002\uE003\uE004\uE005\uE006").x);
    // Counts the pixels more than half opaque, to show that glyphs were really drawn: a blank
    // texture would pass the size checks above.
    int opaque = 0;
    for (int y = 0; y < rendered->height; ++y)
        for (int x = 0; x < rendered->width; ++x) opaque += rendered->texture->AlphaAt(x, y) > 0.5f;
    EXPECT_GT(opaque, 50);
}

TEST_F(TextTest, KoreanTextsDrawWithAKoreanFace) {
    ASSERT_NE(Font::Korean(), nullptr) << "no Korean font installed (scripts/setup installs fonts-nanum)";
    for (char32_t c : std::u32string(U"이용약관동의Az0"))
        EXPECT_TRUE(Font::Korean()->HasGlyph(c)) << static_cast<int>(c);
    // The face is chosen by the text's content: Hangul anywhere in it, even next to Latin letters,
    // selects the Korean one.
    Font* korean = Font::For("개인정보 처리방침 (Privacy)");
    ASSERT_NE(korean, nullptr);
    EXPECT_TRUE(korean->HasGlyph(U'처'));
    EXPECT_EQ(Font::For(kStart), font.get()) << "texts without Hangul keep the interface font";
    EXPECT_EQ(Font::For("Terms"), font.get());
}

TEST_F(TextTest, RichTextRuns) {
    // The fields are text, pixel size, bold, colour and link. Parse starts from this style, and
    // closing a tag goes back to what held before it.
    TextRun base{"", 20, false, Color::white(), ""};
    auto run = [&](std::string text, int size, bool bold, Color c) {
        return TextRun{std::move(text), size, bold, c, ""};
    };
    // The markup's last two digits are the alpha: 80 in hexadecimal is the 128 given here.
    Color red = Color::FromRGBA8(255, 0, 0), half = Color::FromRGBA8(0, 255, 0, 128);
    struct Case {
        std::string markup;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {run("plain", 20, false, Color::white())}},
        {"a<b>b</b>c",
         {run("a", 20, false, Color::white()), run("b", 20, true, Color::white()),
          run("c", 20, false, Color::white())}},
        {"<color=#ff0000>r</color>w", {run("r", 20, false, red), run("w", 20, false, Color::white())}},
        {"<color=#00ff0080>g", {run("g", 20, false, half)}},           // left open: runs to the end
        {"<size=15>s</size>", {run("s", 30, false, Color::white())}},  // canvas units times 2
        {"<b><color=#ff0000>x</color></b>", {run("x", 20, true, red)}},
        // Malformed or unmatched tags stay as text.
        {"a<c>b</b><color=#zz0000>", {run("a<c>b</b><color=#zz0000>", 20, false, Color::white())}},
        {"1 < 2 > 0", {run("1 < 2 > 0", 20, false, Color::white())}},
    };
    // The 2 scales sizes written in the markup, as 15 becomes 30, but not the base size, which
    // stays 20 and so must already be in pixels. The last argument turns the markup on.
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.markup, base, 2, true), c.runs) << c.markup;
    // With markup off even well-formed tags come back as plain text, in a single run.
    EXPECT_EQ(RichText::Parse("<b>x</b>", base, 2, false),
              std::vector<TextRun>{run("<b>x</b>", 20, false, Color::white())});
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenJapaneseCharacters) {
    // The wrap widths here come from measured text plus a pixel or two, which makes up for the
    // fraction lost in the cast to int.
    float words = Size("aaaa bbbb").x;
    auto latin = TextRenderer::Render(*font, Style("aaaa bbbb cccc", static_cast<int>(words) + 2));
    EXPECT_EQ(latin->lineCount, 2);
    EXPECT_NEAR(latin->caret.x, Size("cccc").x, 1);  // the last line holds only the last word

    auto kana = TextRenderer::Render(*font, Style(kStart, static_cast<int>(Size("ゲーム").x) + 2));
    // Three characters fit on a line, so the seven split 3, 3 and 1.
    EXPECT_EQ(kana->lineCount, 3);
    // "ー" never starts a line: "アゲ|ー" becomes "ア|ゲー".
    auto kinsoku = TextRenderer::Render(*font, Style("アゲー", static_cast<int>(Size("アゲ").x) + 2));
    EXPECT_EQ(kinsoku->lineCount, 2);
    EXPECT_NEAR(kinsoku->caret.x, Size("ゲー").x, 1);

    // The line spacing multiplies the step from one line to the next, not the first line's own
    // height. So the height beyond one line doubles, while the whole block does not.
    float one = Size("a").y, two = Size("a\nb").y;
    TextStyle spaced = Style("a\nb");
    spaced.lineSpacing = 2;
    EXPECT_NEAR(TextRenderer::Measure(*font, spaced).y - one, 2 * (two - one), 1);

    auto forced = TextRenderer::Render(*font, Style("one\ntwo\n"));
    // The final newline opens a third, empty line, where the caret stands at its start.
    EXPECT_EQ(forced->lineCount, 3);
    EXPECT_EQ(forced->caret.x, 0);
    // A word wider than the line is broken between characters.
    auto longWord = TextRenderer::Render(*font, Style("abcdefghij", static_cast<int>(Size("abc").x) + 1));
    // A lower bound rather than an exact count, since letters such as "i" and "j" can be narrower
    // than "abc" suggests.
    EXPECT_GE(longWord->lineCount, 3);
    EXPECT_LE(longWord->width, static_cast<int>(Size("abc").x) + 1);
}

TEST_F(TextTest, MarkedTextsBreakOnlyAtTheirMarksAndKeepThePhrasesWhole) {
    // The zero-width space marks where a phrase may end. One mark in a text changes the rule for
    // all of it: lines then break at marks and spaces, and inside a phrase just when it is wider
    // than a line.
    const std::string zw = "\u200b";
    auto wrapAt = [&](const std::string& fits) { return static_cast<int>(Size(fits).x) + 2; };
    // With room for five characters, the unmarked first text splits 5, 5 and 3, cutting a word in
    // two. The marked one splits into its phrases of 4, 4 and 5, although a fifth character would
    // still have fitted on the first line.
    struct Case {
        std::string text;
        std::string widthOf;  // the longest line that fits
        int lines;
        std::string lastLine;
    } cases[] = {
        // Unmarked, any two kana may part: "ゼ|リー".
        {"はなすとゼリーが落ちるよ！", "はなすとゼ", 3, "るよ！"},
        {"はなすと" + zw + "ゼリーが" + zw + "落ちるよ！", "はなすとゼ", 3, "落ちるよ！"},
        // Spaces still break a marked text.
        {"ゼリー" + zw + "が落ちる よ", "ゼリーが落", 3, "よ"},
        // A mark before a closing mark is no break; the phrase wider than a line then parts
        // where the rules allow ("ゲー|ム。", not "ゲーム|。").
        {"ゲーム" + zw + "。", "ゲーム", 2, "ム。"},
        // A phrase wider than a line: never "ー" first.
        {"ゲー" + zw + "アゲーム", "アゲ", 4, "ム"},
    };
    for (const Case& c : cases) {
        auto r = TextRenderer::Render(*font, Style(c.text, wrapAt(c.widthOf)));
        EXPECT_EQ(r->lineCount, c.lines) << c.text;
        // The line count alone would not show where the breaks fell; the last line's width does.
        EXPECT_NEAR(r->caret.x, Size(c.lastLine).x, 1) << c.text;
        EXPECT_LE(r->width, wrapAt(c.widthOf)) << c.text;
    }
    // The mark takes no room and draws nothing.
    EXPECT_EQ(Size("ゲーム" + zw + "スタート"), Size(kStart));
    EXPECT_EQ(Size("ゲーム" + zw + "スタート").y, Size("ゲーム").y);
}

TEST_F(TextTest, CacheReusesAndStaysBounded) {
    // The cache is shared by the whole program, so texts drawn by earlier tests would spoil the
    // count below.
    TextRenderer::ClearCache();
    auto a = TextRenderer::Render(*font, Style(kStart));
    // Compares the returned handles, not their contents: an equal style must give back the same
    // rendered text.
    EXPECT_EQ(TextRenderer::Render(*font, Style(kStart)), a);
    TextStyle red = Style(kStart);
    red.color = Color::red();
    EXPECT_NE(TextRenderer::Render(*font, red), a);
    TextStyle wrapped = Style(kStart, 60);
    EXPECT_NE(TextRenderer::Render(*font, wrapped), a);
    // One entry each for the plain, the red and the wrapped style; asking again for the plain one
    // added nothing.
    EXPECT_EQ(TextRenderer::cachedCount(), 3u);

    // Every number is a new text, so there are 20 more than the cache holds and the first entries
    // have to go.
    for (size_t i = 0; i < TextRenderer::kMaxEntries + 20; ++i)
        TextRenderer::Render(*font, Style(std::to_string(i)));
    EXPECT_EQ(TextRenderer::cachedCount(), TextRenderer::kMaxEntries);
    EXPECT_NE(TextRenderer::Render(*font, Style(kStart)), a);  // long evicted, made again
}

// The font comes from TextTest's SetUp, and the canvas and screen from UIFixture.
class TextComponentTest : public TextTest, public UIFixture {};

TEST_F(TextComponentTest, SizesFollowTheCanvasScale) {
    Canvas* canvas = AddCanvas();
    auto* rt = RectTransform::Create(&canvas->owner(), "Label");
    rt->sizeDelta = {400, 100};
    auto* text = rt->owner().AddComponent<Text>();
    text->fontSize = 32;
    text->SetText(kStart);
    // At scale 1 a canvas unit is a pixel, so the component must agree with the renderer's own
    // measurement.
    Vec2 atOne = text->preferredSize();
    EXPECT_NEAR(atOne.x, Size(kStart).x, 0.01f);

    // A screen twice the reference width draws at twice the pixels, same canvas units.
    Screen::SetSize(1500, 2668);
    // 1500 / 750 = 2, and 2668 / 1334 gives the same.
    EXPECT_EQ(canvas->scaleFactor(), 2.f);
    EXPECT_EQ(text->Rendered()->height, static_cast<int>(TextRenderer::Measure(*font,
                                                                               [&] {
                                                                                   // Style fixes the size at 32, so this builds the
                                                                                   // same text at 32 * 2 = 64 pixels.
                                                                                   TextStyle s =
                                                                                       Style(kStart);
                                                                                   s.pixelSize = 64;
                                                                                   return s;
                                                                               }())
                                                             .y));
    // The 2 unit tolerance allows for glyph widths that do not exactly double with the size.
    EXPECT_NEAR(text->preferredSize().x, atOne.x, 2);
}

TEST_F(TextComponentTest, AlignmentPlacesTheBlockInTheRectangle) {
    Canvas* canvas = AddCanvas();
    auto* rt = RectTransform::Create(&canvas->owner(), "Label");
    rt->sizeDelta = {600, 200};
    auto* text = rt->owner().AddComponent<Text>();
    text->fontSize = 32;
    text->SetText("Score");
    Rect r = rt->rect();
    float w = Size("Score").x, h = Size("Score").y;
    struct Case {
        TextAnchor anchor;
        // The caret gives away the whole block: its x is the text's right end and its top the
        // block's top. As y runs upwards, the upper edge is r.y + r.height, and a block at the
        // bottom has its top at r.y + h.
        float caretX, caretTop;
    } cases[] = {
        {TextAnchor::UpperLeft, r.x + w, r.y + r.height},
        {TextAnchor::MiddleCenter, r.center().x + w / 2, r.center().y + h / 2},
        {TextAnchor::LowerRight, r.x + r.width, r.y + h},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        Rect caret = text->CaretRect();
        EXPECT_NEAR(caret.x, c.caretX, 0.5f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(caret.y + caret.height, c.caretTop, 0.5f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextComponentTest, BestFitPicksTheLargestSizeThatFits) {
    Canvas* canvas = AddCanvas();
    auto* rt = RectTransform::Create(&canvas->owner(), "Label");
    rt->sizeDelta = {200, 60};
    auto* text = rt->owner().AddComponent<Text>();
    text->SetText("a rather long caption that has to shrink");
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    int size = text->drawnFontSize();
    // Strictly between the limits, so the size was found by fitting and is not just the minimum or
    // maximum.
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 60);
    // Measures independently of the component, wrapped at the rectangle's width, with half a unit
    // of slack for rounding.
    auto fits = [&](int s) {
        TextStyle st = Style(text->text(), 200);
        st.pixelSize = s;
        Vec2 m = TextRenderer::Measure(*font, st);
        return m.x <= 200.5f && m.y <= 60.5f;
    };
    EXPECT_TRUE(fits(size));
    // One size more must overflow; otherwise a smaller size than necessary would pass.
    EXPECT_FALSE(fits(size + 1));
}

}  // namespace

namespace {

TEST_F(TextTest, LinksAreRunsOfTheirOwn) {
    TextRun base{"", 32, false, Color::white(), ""};
    auto runs =
        RichText::Parse("Read <link=\"terms\">the terms</link> or <link=faq>help</link>.", base, 1, true);
    // The runs are "Read ", "the terms", " or ", "help" and "."; the text between links stays
    // apart from them, and the id may be written with or without quotes.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "the terms");
    EXPECT_EQ(runs[1].link, "terms");
    EXPECT_EQ(runs[3].link, "faq");
    EXPECT_EQ(runs[4].link, "");
    EXPECT_EQ(RichText::Parse("<link=>x</link>", base, 1, true)[0].text, "<link=>x</link>")
        << "no id: literal";
}

TEST_F(TextComponentTest, ALinkIsFoundUnderThePointerAndNothingBesideIt) {
    Canvas* canvas = AddCanvas();
    auto* rt = RectTransform::Create(&canvas->owner(), "Label");
    rt->sizeDelta = {700, 100};
    auto* text = rt->owner().AddComponent<Text>();
    text->fontSize = 32;
    // Left alignment starts the text at the rectangle's left edge, so the widths measured below
    // are offsets from r.x.
    text->alignment = TextAnchor::MiddleLeft;
    text->SetText("Open <link=\"https://example.com/terms\">the terms</link> now");
    Rect r = rt->screenRect();
    const float y = r.center().y;
    const float before = Size("Open ").x, linkWidth = Size("the terms").x;
    EXPECT_EQ(text->FindLinkAt({r.x + before + linkWidth / 2, y}), "https://example.com/terms");
    EXPECT_EQ(text->FindLinkAt({r.x + before / 2, y}), "");
    // 20 pixels past the link's end is still inside the label, where a hit on the whole rectangle
    // would wrongly answer.
    EXPECT_EQ(text->FindLinkAt({r.x + before + linkWidth + 20, y}), "");
    EXPECT_EQ(text->FindLinkAt({r.x + before + linkWidth / 2, r.y + r.height + 10}), "");
}

}  // namespace

namespace {

// A huge text (a damaged string table) is cut to a bounded length with an ellipsis and a bounded
// block, so it cannot take gigabytes to lay out or cache.
TEST_F(TextTest, AHugeTextIsCutAndItsBlockBounded) {
    const std::string huge(10 << 20, 'W');
    // The ellipsis takes three bytes in UTF-8, so the kept letters and the ellipsis together are
    // exactly kMaxTextBytes.
    std::string kept(TextRenderer::kMaxTextBytes - 3, 'W');
    EXPECT_EQ(Size(huge), Size(kept + "\u2026"));

    auto line = TextRenderer::Render(*font, Style(huge));
    EXPECT_LE(line->width, TextRenderer::kMaxSide);
    // The cast comes before the multiplication, so the product is not computed in int, where it
    // could overflow.
    EXPECT_LE(static_cast<size_t>(line->width) * line->height, TextRenderer::kMaxTextPixels);
    // Wrapping turns the length into height, so here the pixel limit is tested on a tall block
    // instead of one long line.
    auto block = TextRenderer::Render(*font, Style(std::string(1 << 20, 'j') + " jelly", 300));
    EXPECT_LE(static_cast<size_t>(block->width) * block->height, TextRenderer::kMaxTextPixels);
    EXPECT_GT(block->height, 0);

    // A cut never splits a character.
    std::string japanese;
    while (japanese.size() < 2 * TextRenderer::kMaxTextBytes) japanese += kStart;
    // 4092 bytes are 1364 whole characters of three bytes; a cut one byte later would leave a
    // broken one.
    EXPECT_EQ(Size(japanese), Size(japanese.substr(0, 4092) + "\u2026"));
}

}  // namespace
