/*
 * Draws a string by letting TextRenderer make one texture and placing it as a quad. StyleOf
 * converts the settings from canvas units to pixels for both measuring and drawing. The laid-out
 * block counts pixels downwards from its top left, while the rectangle uses canvas units upwards,
 * so BlockOrigin and its callers divide by the scale and flip y. Drawing, caret and link lookup
 * share BlockOrigin and therefore agree on where the block lies.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Draw.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextRenderer.h"

namespace platform {
namespace {

int ToPixels(float units, float ppu) { return static_cast<int>(std::lround(units * ppu)); }

TextStyle StyleOf(const Text& t, int size, float ppu, float wrapUnits, float maxHeightUnits) {
    TextStyle s;
    s.text = t.text();
    s.pixelSize = std::max(1, ToPixels(static_cast<float>(size), ppu));
    s.pixelsPerUnit = ppu;
    s.bold = t.fontStyle == Text::FontStyle::Bold;
    s.color = t.color;
    // 0 stands for no limit, so a small positive width that rounds to 0 pixels is raised to 1 to
    // remain a limit; the height below follows the same rule.
    s.wrapWidth = wrapUnits > 0 ? std::max(1, ToPixels(wrapUnits, ppu)) : 0;
    s.maxHeight = maxHeightUnits > 0 ? std::max(1, ToPixels(maxHeightUnits, ppu)) : 0;
    s.lineSpacing = t.lineSpacing;
    s.alignX = AnchorFractionX(t.alignment);
    s.richText = t.supportRichText;
    return s;
}

}  // namespace

Font* Text::ResolvedFont() const { return font ? font.get() : Font::For(text_); }

float Text::PixelsPerUnit() const {
    Canvas* c = owner().GetComponentInParent<Canvas>();
    return c ? c->rootCanvas()->scaleFactor() : 1.f;
}

int Text::drawnFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Font* f = ResolvedFont();
    auto* rt = rectTransform();
    if (!f || !rt) return fontSize;
    Rect rect = rt->rect();
    float ppu = PixelsPerUnit();
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : 0;
    auto fits = [&](int size) {
        Vec2 s = TextRenderer::Measure(*f, StyleOf(*this, size, ppu, wrap, 0));
        // The wrap width was rounded to whole pixels and can exceed the exact width by half a
        // pixel, so the test allows the same slack.
        return s.x <= rect.width * ppu + 0.5f && s.y <= rect.height * ppu + 0.5f;
    };
    // A maximum set below the minimum is raised to it, which keeps the search range valid.
    int lo = resizeTextMinSize, hi = std::max(resizeTextMinSize, resizeTextMaxSize);
    // When even the minimum is too large it is used anyway, and the text does not fit.
    if (!fits(lo)) return lo;
    while (lo < hi) {  // the largest size that fits
        // Rounding up is what ends the loop: with lo 10 and hi 11 it tries 11, whereas rounding
        // down would try 10 again and again.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

std::shared_ptr<const RenderedText> Text::RenderedIn(const Rect& rect, float ppu) const {
    Font* f = ResolvedFont();
    if (!f) return nullptr;
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : 0;
    // A rectangle of height 0 would otherwise read as no limit in StyleOf; the tiny value becomes
    // a limit of one pixel.
    float maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? std::max(rect.height, 1e-3f) : 0;
    // Best fit searches with the transform's own rectangle and canvas scale, not with the rect and
    // ppu passed in.
    return TextRenderer::Render(*f, StyleOf(*this, drawnFontSize(), ppu, wrap, maxHeight));
}

std::shared_ptr<const RenderedText> Text::Rendered() const {
    auto* rt = rectTransform();
    // PixelsPerUnit would fall back to 1 without a canvas, so the missing canvas has to be caught
    // here.
    if (!rt || !owner().GetComponentInParent<Canvas>()) return nullptr;
    return RenderedIn(rt->rect(), PixelsPerUnit());
}

Vec2 Text::preferredSize() const {
    Font* f = ResolvedFont();
    if (!f) return {};
    float ppu = PixelsPerUnit();
    // Uses fontSize even when best fit is on, so the preferred size does not depend on the size
    // that best fit picks.
    Vec2 unwrapped = TextRenderer::Measure(*f, StyleOf(*this, fontSize, ppu, 0, 0));
    float height = unwrapped.y;
    auto* rt = rectTransform();
    if (rt && horizontalOverflow == HorizontalWrapMode::Wrap)
        height = TextRenderer::Measure(*f, StyleOf(*this, fontSize, ppu, rt->rect().width, 0)).y;
    return {unwrapped.x / ppu, height / ppu};
}

Vec2 Text::BlockOrigin(const RenderedText& r, const Rect& rect, float ppu) const {
    // An empty text still has a line's height, so its caret sits where the first line would.
    float w = static_cast<float>(r.width) / ppu;
    float h = std::max(static_cast<float>(r.height), r.caret.y + r.caret.height) / ppu;
    // Adding h turns the bottom edge into the top one: a block 40 high in a rectangle 100 high has
    // its top at 100 when upper, 70 when middle and 40 when lower aligned.
    return {rect.x + (rect.width - w) * AnchorFractionX(alignment),
            rect.y + (rect.height - h) * AnchorFractionY(alignment) + h};
}

Rect Text::CaretRect() const {
    auto* rt = rectTransform();
    auto r = Rendered();
    if (!rt || !r) return {};
    float ppu = PixelsPerUnit();
    Vec2 topLeft = BlockOrigin(*r, rt->rect(), ppu);
    float top = topLeft.y - r->caret.y / ppu;
    // The caret is given by its lower edge and has no width; whoever draws it chooses the
    // thickness.
    return {topLeft.x + r->caret.x / ppu, top - r->caret.height / ppu, 0, r->caret.height / ppu};
}

std::string Text::FindLinkAt(Vec2 screen) const {
    auto* rt = rectTransform();
    auto r = Rendered();
    if (!rt || !r || r->links.empty()) return {};
    float ppu = PixelsPerUnit();
    Vec2 topLeft = BlockOrigin(*r, rt->rect(), ppu);
    Vec2 local = rt->ScreenToLocal(screen);
    // Reverses BlockOrigin's mapping, because link boxes are stored in block pixels with y running
    // down.
    Vec2 pixel{(local.x - topLeft.x) * ppu, (topLeft.y - local.y) * ppu};
    for (const auto& link : r->links)
        if (link.box.Contains(pixel)) return link.id;
    return {};
}

void Text::Render(const GraphicContext& ctx) const {
    auto r = RenderedIn(ctx.geometry.rect, ctx.pixelsPerUnit);
    if (!r || !r->texture) return;
    // The colour is in the pixels already; only the tint and the alpha are applied here.
    Color c = stateTint();
    // Alpha is applied at draw time, so fading a text needs no new texture.
    c.a = color.a * stateTint().a * ctx.alpha;
    if (c.a <= 0) return;
    float ppu = ctx.pixelsPerUnit;
    Vec2 tl = BlockOrigin(*r, ctx.geometry.rect, ppu);
    float w = static_cast<float>(r->width) / ppu, h = static_cast<float>(r->height) / ppu;
    // Clockwise from the top left, in the same order as kUv, whose second coordinate grows down
    // the texture.
    Vec2 corners[4] = {{tl.x, tl.y}, {tl.x + w, tl.y}, {tl.x + w, tl.y - h}, {tl.x, tl.y - h}};
    Draw::Vertex v[4];
    static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = {ctx.toOutput.Apply(corners[i]), c, kUv[i]};
    // Unrotated and at its natural size the block lands on whole pixels, so glyphs stay sharp.
    Vec2 across = v[1].position - v[0].position, down = v[3].position - v[0].position;
    // Tests that both edges follow the axes and that the output size matches the texture to within
    // half a pixel. A rotated or scaled block is left alone, since shifting it would not align its
    // pixels.
    if (std::fabs(across.y) < 1e-3f && std::fabs(down.x) < 1e-3f && std::fabs(across.x - r->width) < 0.5f &&
        std::fabs(down.y - r->height) < 0.5f) {
        // One shift for all four corners keeps the size: a left edge at 10.3 moves the block by
        // -0.3.
        Vec2 snap{std::round(v[0].position.x) - v[0].position.x,
                  std::round(v[0].position.y) - v[0].position.y};
        for (auto& vertex : v) vertex.position += snap;
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Draw::Mesh(r->texture.get(), v, 4, kIndices, 6);
}

}  // namespace platform
