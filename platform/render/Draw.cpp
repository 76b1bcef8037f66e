/*
 * Turns drawing requests in output pixels into calls on the renderer that sdl::renderer() returns
 * at that moment; without one, nothing is drawn. Images, fills and clips go straight to SDL. A
 * mesh is offered to the software rasteriser first, which writes into the headless surface itself,
 * and falls through to SDL_RenderGeometry when the renderer's state, the pixel format or the
 * vertex colours do not suit it. Tint and blend mode are stored on the SDL texture and outlast a
 * draw, so both textured SDL paths set them again before drawing.
 */
#include "platform/render/Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/SoftwareRaster.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

// Clamping comes first so that the rounded value fits a byte: 0.5 gives 127.5 and rounds to 128,
// while 1.7 gives 255.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A texture shown this much smaller than its size is sampled from its half-size pixels.
constexpr float kHalfSizeFrom = 1.41421356f;

// How many texels of the texture one pixel of the mesh spans, in the less shrunk direction.
float TexelsPerPixel(const Texture& texture, const Draw::Vertex* vertices, int vertexCount) {
    // Compares the bounding boxes of the positions and of the uvs, over all vertices whether
    // indexed or not. A 256 x 256 texture shown whole on 128 x 200 pixels gives 2 and 1.28; the
    // smaller, 1.28, is returned, so one strongly squashed direction alone does not switch to the
    // half-size pixels.
    Vec2 lo = vertices[0].position, hi = lo, uvLo = vertices[0].uv, uvHi = uvLo;
    for (int i = 1; i < vertexCount; ++i) {
        const Draw::Vertex& v = vertices[i];
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        uvLo = {std::min(uvLo.x, v.uv.x), std::min(uvLo.y, v.uv.y)};
        uvHi = {std::max(uvHi.x, v.uv.x), std::max(uvHi.y, v.uv.y)};
    }
    float w = hi.x - lo.x, h = hi.y - lo.y;
    // A mesh without extent would divide by zero; 1 counts as not shrunk.
    if (w <= 0 || h <= 0) return 1;
    return std::min((uvHi.x - uvLo.x) * static_cast<float>(texture.width()) / w,
                    (uvHi.y - uvLo.y) * static_cast<float>(texture.height()) / h);
}

// Triangles of one colour straight into the headless back buffer, when the renderer draws there
// unscaled: false when it does not, and SDL draws them.
bool SoftwareMesh(SDL_Renderer* ren, const Texture* texture, const Draw::Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount, bool opaque) {
    SDL_Surface* target = sdl::target();
    // The rasteriser writes 32-bit ARGB words into this surface, so it can't serve another format,
    // nor a moment when SDL is drawing into a texture.
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRenderTarget(ren))
        return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(ren, &sx, &sy);
    SDL_Rect view;
    SDL_RenderGetViewport(ren, &view);
    // Vertex positions are used as surface pixels as they are; a scale or a viewport offset would
    // be lost here, so SDL has to apply it.
    if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0) return false;
    // The rasteriser takes one colour for the whole mesh. Colours are compared as bytes, so float
    // differences that round away don't force the SDL path.
    const SDL_Color c = ToSdl(vertices[0].color);
    for (int i = 1; i < vertexCount; ++i) {
        SDL_Color o = ToSdl(vertices[i].color);
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    const SDL_Surface* pixels = texture ? texture->pixels() : nullptr;
    if (texture && (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888)) return false;
    // The uvs are fractions of the texture, so the half-size surface can stand in without touching
    // the vertices. When there is none, the full-size pixels stay.
    if (texture && TexelsPerPixel(*texture, vertices, vertexCount) > kHalfSizeFrom)
        if (const SDL_Surface* half = texture->halfPixels()) pixels = half;
    SDL_Rect clip{0, 0, view.w, view.h};
    if (SDL_RenderIsClipEnabled(ren)) SDL_RenderGetClipRect(ren, &clip);
    // With a texture, `opaque` wins over everything else; an opaque texture at alpha 128 still
    // blends. Without a texture only the alpha counts and `opaque` has no say.
    bool blend = texture ? !(opaque || (texture->opaque() && c.a == 255)) : c.a < 255;
    SDL_RenderFlush(ren);  // what SDL has queued goes under
    software_raster::Triangles(*target, clip, pixels, vertices, vertexCount, indices, indexCount, c, blend);
    return true;
}

}  // namespace

bool Draw::available() { return sdl::renderer() != nullptr; }

void Draw::Image(const Texture& texture, const Rect* source, const Rect& dest, Color color, float degrees,
                 Vec2 pivot, bool flipX, bool flipY) {
    SDL_Renderer* ren = sdl::renderer();
    SDL_Texture* tex = texture.sdlTexture();
    if (!ren || !tex || color.a <= 0 || dest.width == 0 || dest.height == 0) return;
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // Copying without blending overwrites what lies below, so it is chosen only when neither the
    // texture nor the tint lets anything through.
    SDL_SetTextureBlendMode(tex, texture.opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src;
    if (source) {
        // SDL takes the source in whole texels. A part less than half a texel wide rounds to 0 and
        // is skipped, as when a filled image is almost empty.
        src = {static_cast<int>(std::lround(source->x)), static_cast<int>(std::lround(source->y)),
               static_cast<int>(std::lround(source->width)), static_cast<int>(std::lround(source->height))};
        if (src.w <= 0 || src.h <= 0) return;
    }
    SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (degrees == 0 && flip == 0) {
        SDL_RenderCopyF(ren, tex, source ? &src : nullptr, &dst);
        return;
    }
    SDL_FPoint centre{pivot.x, pivot.y};
    // SDL turns clockwise for positive angles, while callers give counterclockwise ones, hence the
    // minus sign.
    SDL_RenderCopyExF(ren, tex, source ? &src : nullptr, &dst, -degrees, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void Draw::SpriteImage(const Sprite& sprite, const Rect& dest, Color color, float degrees, Vec2 pivot,
                       bool flipX, bool flipY, Rect part) {
    if (!sprite.texture()) return;
    const Rect& r = sprite.rect();
    // Maps fractions of the sprite to texels of its texture: a rect at x 64 and 32 wide, with
    // part.x and part.width of 0.5, reads 16 texels from x 80.
    Rect source{r.x + part.x * r.width, r.y + part.y * r.height, part.width * r.width,
                part.height * r.height};
    Image(*sprite.texture(), &source, dest, color, degrees, pivot, flipX, flipY);
}

void Draw::FillRect(const Rect& dest, Color color) {
    SDL_Renderer* ren = sdl::renderer();
    if (!ren || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    // Sets the colour only; whether its alpha mixes with what lies below follows the renderer's
    // current draw blend mode.
    SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a);
    SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    SDL_RenderFillRectF(ren, &dst);
}

void Draw::Mesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, bool opaque) {
    SDL_Renderer* ren = sdl::renderer();
    if (!ren || vertexCount <= 0 || indexCount < 3) return;
    SDL_Texture* tex = texture ? texture->sdlTexture() : nullptr;
    // A texture that has no SDL texture draws nothing; going on with a null one would paint the
    // triangles in plain vertex colours.
    if (texture && !tex) return;
    if (SoftwareMesh(ren, texture, vertices, vertexCount, indices, indexCount, opaque)) return;
    // Scratch space that keeps its capacity between calls, one per thread. It is filled anew for
    // every mesh that reaches SDL.
    thread_local std::vector<SDL_Vertex> out;
    out.resize(static_cast<size_t>(vertexCount));
    bool allOpaque = true;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Color c = ToSdl(v.color);
        allOpaque = allOpaque && c.a == 255;
        out[static_cast<size_t>(i)] = {{v.position.x, v.position.y}, c, {v.uv.x, v.uv.y}};
    }
    if (tex) {
        // The vertices carry the tint here. A tint left by an earlier Image() on the same texture
        // would multiply into it, so it is reset to white.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        bool noBlend = opaque || (texture->opaque() && allOpaque);
        SDL_SetTextureBlendMode(tex, noBlend ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(ren, tex, out.data(), vertexCount, indices, indexCount);
}

void Draw::SetClip(const Rect* rect) {
    SDL_Renderer* ren = sdl::renderer();
    if (!ren) return;
    if (!rect) {
        SDL_RenderSetClipRect(ren, nullptr);
        return;
    }
    // Whole pixels that the rectangle covers at least half of.
    int x0 = static_cast<int>(std::lround(rect->x)), y0 = static_cast<int>(std::lround(rect->y));
    // Both edges are rounded, not the width, so rectangles that share an edge meet without gap or
    // overlap: x 10.4 with width 5.4 covers 10 to 16, and a neighbour from 15.8 starts at 16.
    int x1 = static_cast<int>(std::lround(rect->x + rect->width)),
        y1 = static_cast<int>(std::lround(rect->y + rect->height));
    // A negative width or height becomes an empty clip.
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(ren, &r);
}

// `rect` may be null just to ask whether a clip is set; on false it is left untouched.
bool Draw::GetClip(Rect* rect) {
    SDL_Renderer* ren = sdl::renderer();
    if (!ren || !SDL_RenderIsClipEnabled(ren)) return false;
    SDL_Rect r;
    SDL_RenderGetClipRect(ren, &r);
    if (rect)
        *rect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                 static_cast<float>(r.h)};
    return true;
}

}  // namespace platform
