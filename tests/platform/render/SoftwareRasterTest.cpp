/*
 * Tests the software triangle raster by drawing into small in-memory surfaces and reading the
 * pixels back. One test draws the same fan with SDL's software renderer and compares coverage and
 * colour, another works out the expected texel for each pixel in double precision, and the rest
 * check blending, shared edges, clipping and bad indices against known values. Surfaces are
 * ARGB8888 throughout, which is why pixels can be compared as whole 32-bit numbers and channels
 * taken out by shift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/internal/SoftwareRaster.h"

using namespace platform;

namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The deleter travels with the pointer, so a surface is freed when it leaves scope, also when an
// ASSERT returns early. The size must be one SDL can allocate, as the result is used unchecked.
Surface Make(int w, int h, Uint32 fill) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    SDL_FillRect(s.get(), nullptr, fill);
    return s;
}
// The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels and not
// by the width. Coordinates are not checked.
Uint32& At(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
int Channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// A picture whose colour says where it was sampled (red across, green down, blue along the
// diagonal) with a soft, clear edge: alpha falls off towards the rim.
Surface Picture() {
    Surface s = Make(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the middle, with 1 at the inscribed circle. At d = 0.9 the alpha is
            // 0.1 / 0.2 * 255, about 127.
            float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32;
            Uint32 a = d < 0.8f ? 255 : d < 1 ? static_cast<Uint32>((1 - d) / 0.2f * 255) : 0;
            // With x and y at most 63 each term peaks at 252, so no channel spills into the next.
            At(s.get(), x, y) =
                (a << 24) | (Uint32(x * 4) << 16) | (Uint32(y * 4) << 8) | Uint32((x + y) * 2);
        }
    return s;
}

// A fan of `n` slices around (cx, cy), mapped onto the picture's inscribed circle. Corners sit on
// whole pixels, where SDL (which drops the fractions) and the raster agree on the outline.
void Fan(int n, float cx, float cy, float r, std::vector<Draw::Vertex>& v, std::vector<int>& idx) {
    // The centre is the first vertex and the rim follows from 1, so `v` must come in empty for the
    // indices to fit.
    v.push_back({{cx, cy}, Color::white(), {0.5f, 0.5f}});
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        v.push_back({{std::round(cx + r * std::cos(a)), std::round(cy + r * std::sin(a))},
                     Color::white(),
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        // The modulo closes the circle: with 24 slices the last one is 0, 24, 1.
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
}

TEST(SoftwareRaster, CoversWhatSdlsOwnTrianglesCover) {
    Surface picture = Picture();
    std::vector<Draw::Vertex> v;
    std::vector<int> idx;
    Fan(24, 60, 55, 47.2f, v, idx);
    // Both surfaces start with the same fill, which later marks a pixel as not covered. Blending
    // is off in both drawings so that clear texels replace the fill too and count as covered.
    Surface sdl = Make(120, 110, 0xff203040), ours = Make(120, 110, 0xff203040);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(sdl.get());
    ASSERT_NE(ren, nullptr) << SDL_GetError();
    SDL_Texture* tex = SDL_CreateTextureFromSurface(ren, picture.get());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    std::vector<SDL_Vertex> sv;
    for (auto& x : v) sv.push_back({{x.position.x, x.position.y}, {255, 255, 255, 255}, {x.uv.x, x.uv.y}});
    ASSERT_EQ(SDL_RenderGeometry(ren, tex, sv.data(), static_cast<int>(sv.size()), idx.data(),
                                 static_cast<int>(idx.size())),
              0);
    // SDL may queue its drawing, so it has to be carried out before the surface is read. The
    // renderer draws into `sdl`, which therefore must outlive it.
    SDL_RenderPresent(ren);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    software_raster::Triangles(*ours, {0, 0, 120, 110}, picture.get(), v.data(), static_cast<int>(v.size()),
                               idx.data(), static_cast<int>(idx.size()), {255, 255, 255, 255}, false);

    // The same pixels covered with nearly the same picture: SDL drops the fractions of texel
    // coordinates at the corners, so a texel or an edge pixel may differ, but no more.
    int covered = 0, coverDiff = 0, far = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 120; ++x) {
            Uint32 a = At(sdl.get(), x, y), b = At(ours.get(), x, y);
            bool inA = a != 0xff203040, inB = b != 0xff203040;
            covered += inA;
            coverDiff += inA != inB;
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
            far += worst > 12;
        }
    // A 24-sided shape of radius 47.2 covers about 6900 pixels, so this catches a fan that was
    // hardly drawn. The limits below then allow about 138 pixels, or 2 percent, to differ.
    EXPECT_GT(covered, 6000);
    EXPECT_LT(coverDiff, covered / 50);
    EXPECT_LT(far, covered / 50);
}

// Each pixel shows the texel under its centre, wherever the triangle lies and however it is turned.
TEST(SoftwareRaster, SamplesTheTexelUnderEachPixelCentre) {
    Surface picture = Picture();
    struct Case {
        const char* name;
        Draw::Vertex a, b, c;
    };
    const Case cases[] = {
        {"twice the size", {{10, 10}, {}, {0, 0}}, {{138, 10}, {}, {1, 0}}, {{10, 138}, {}, {0, 1}}},
        {"mirrored, shrunk",
         {{100.3f, 5.25f}, {}, {0, 0}},
         {{68.3f, 5.25f}, {}, {1, 0}},
         {{100.3f, 37.25f}, {}, {0, 1}}},
        {"turned",
         {{30.2f, 120.7f}, {}, {0.1f, 0.2f}},
         {{120.9f, 95.3f}, {}, {0.9f, 0.1f}},
         {{70.4f, 20.6f}, {}, {0.5f, 0.95f}}},
    };
    for (const Case& c : cases) {
        Surface s = Make(150, 150, 0);
        const Draw::Vertex v[] = {c.a, c.b, c.c};
        const int idx[] = {0, 1, 2};
        software_raster::Triangles(*s, {0, 0, 150, 150}, picture.get(), v, 3, idx, 3, {255, 255, 255, 255},
                                   false);
        // Barycentric coordinates of the pixel centre, in double precision.
        auto expected = [&](double px, double py, double& u, double& w) {
            double x0 = c.a.position.x, y0 = c.a.position.y, x1 = c.b.position.x, y1 = c.b.position.y,
                   x2 = c.c.position.x, y2 = c.c.position.y;
            // Twice the signed area of the triangle. The sign cancels in the divisions, so the
            // mirrored case works as well: its d is -32 * 32 = -1024, and halfway along the first
            // edge l1 is -512 / -1024 = 0.5.
            double d = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
            double l1 = ((px - x0) * (y2 - y0) - (x2 - x0) * (py - y0)) / d;
            double l2 = ((x1 - x0) * (py - y0) - (px - x0) * (y1 - y0)) / d;
            double l0 = 1 - l1 - l2;
            u = (l0 * c.a.uv.x + l1 * c.b.uv.x + l2 * c.c.uv.x) * 64;
            w = (l0 * c.a.uv.y + l1 * c.b.uv.y + l2 * c.c.uv.y) * 64;
            // Pixels on or very near an edge are left out, since rounding could put them on either
            // side. Only the texel is judged here, not the outline.
            return l0 > 1e-3 && l1 > 1e-3 && l2 > 1e-3;
        };
        int checked = 0, wrong = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x) {
                double u, w;
                if (!expected(x + 0.5, y + 0.5, u, w)) continue;
                // Right on a texel boundary either neighbour will do.
                if (std::abs(u - std::round(u)) < 1e-3 || std::abs(w - std::round(w)) < 1e-3) continue;
                ++checked;
                // Truncation picks the texel whose span holds the point: u = 12.7 reads column 12.
                // The comparison takes in alpha, which holds because without blending the raster
                // writes the texel unchanged.
                Uint32 want = At(picture.get(), std::clamp(static_cast<int>(u), 0, 63),
                                 std::clamp(static_cast<int>(w), 0, 63));
                wrong += At(s.get(), x, y) != want;
            }
        // Keeps the test from passing on nothing. The smallest triangle, 32 by 32, has about 512
        // pixels, so 300 leaves room for those skipped.
        EXPECT_GT(checked, 300) << c.name;
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(SoftwareRaster, BlendsAndTintsAsSdlDoes) {
    struct Case {
        const char* name;
        Uint32 texel;
        SDL_Color tint;
        Uint32 under, expected;  // tolerance of one step per channel
    };
    // The tint multiplies the texel first, then alpha mixes the result with what lies under it.
    // For "tinted and faded", blue is 128 * 128 / 255, about 64 or 0x40, over black. For "half
    // alpha", the blue underneath keeps 255 * 127 / 255 = 127 or 0x7f.
    const Case cases[] = {
        {"half alpha", 0x80ff0000, {255, 255, 255, 255}, 0xff0000ff, 0xff80007f},
        {"clear texel", 0x00ffffff, {255, 255, 255, 255}, 0xff123456, 0xff123456},
        {"tinted and faded", 0xffffffff, {255, 0, 128, 128}, 0xff000000, 0xff800040},
        {"over clear", 0x80ffffff, {255, 255, 255, 255}, 0x00000000, 0x80808080},
    };
    for (const Case& c : cases) {
        // A single texel gives the same colour at every texture coordinate, so only the blending
        // can change the result.
        Surface texture = Make(1, 1, c.texel), s = Make(8, 8, c.under);
        const Draw::Vertex v[] = {{{0, 0}, {}, {0, 0}}, {{8, 0}, {}, {1, 0}}, {{0, 8}, {}, {0, 1}}};
        const int idx[] = {0, 1, 2};
        software_raster::Triangles(*s, {0, 0, 8, 8}, texture.get(), v, 3, idx, 3, c.tint, true);
        Uint32 got = At(s.get(), 1, 1);
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(Channel(got, shift), Channel(c.expected, shift), 1) << c.name << " shift " << shift;
    }
}

TEST(SoftwareRaster, TrianglesSharingAnEdgeCoverEachPixelOnceEitherWayRound) {
    // A translucent square of two triangles over black: a seam would show twice the colour, a crack none.
    struct Case {
        const char* name;
        std::vector<int> indices;
    };
    // The first two cases share the diagonal 0-2 and the last shares 1-3. Reversing one triangle
    // checks that the rule for pixels on an edge does not depend on the order of its corners.
    const Case cases[] = {{"same winding", {0, 1, 2, 0, 2, 3}},
                          {"opposite winding", {0, 2, 1, 0, 2, 3}},
                          {"other diagonal", {0, 1, 3, 1, 2, 3}}};
    const std::vector<Draw::Vertex> quad = {{{10.3f, 10.3f}, {}, {}},
                                            {{70.6f, 12.1f}, {}, {}},
                                            {{68.2f, 66.9f}, {}, {}},
                                            {{11.7f, 64.4f}, {}, {}}};
    for (const Case& c : cases) {
        Surface s = Make(80, 80, 0xff000000);
        software_raster::Triangles(*s, {0, 0, 80, 80}, nullptr, quad.data(), 4, c.indices.data(),
                                   static_cast<int>(c.indices.size()), {255, 255, 255, 128}, true);
        int once = 0, other = 0;
        // This window of 46 rows by 50 columns lies wholly inside the square, so the shared
        // diagonal is the only edge that can disturb it. White at alpha 128 over black gives red
        // 128 once, about 192 twice, and 0 where nothing was drawn.
        for (int y = 16; y < 62; ++y)
            for (int x = 16; x < 66; ++x) {
                int red = Channel(At(s.get(), x, y), 16);
                (red == 128 ? once : other) += 1;
            }
        EXPECT_EQ(other, 0) << c.name;
        EXPECT_EQ(once, 46 * 50) << c.name;
    }
}

TEST(SoftwareRaster, StaysInsideTheClipAndSkipsBadTriangles) {
    Surface s = Make(50, 50, 0xff000000);
    const std::vector<Draw::Vertex> v = {{{-100, -100}, {}, {}},
                                         {{300, -80}, {}, {}},
                                         {{20, 400}, {}, {}},
                                         {{5, 5}, {}, {}},
                                         {{5, 5}, {}, {}}};
    // A huge triangle over everything, a degenerate one, and one with an index out of range.
    const std::vector<int> idx = {0, 1, 2, 3, 4, 3, 0, 1, 9};
    // The clip is x, y, width and height, so columns 10 to 24 and rows 20 to 24 are painted. Index
    // 9 is past the five vertices and must be caught before it is used, while the good triangle in
    // the same call still has to be drawn.
    software_raster::Triangles(*s, {10, 20, 15, 5}, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                               static_cast<int>(idx.size()), {0, 255, 0, 255}, false);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            bool inside = x >= 10 && x < 25 && y >= 20 && y < 25;
            EXPECT_EQ(At(s.get(), x, y), inside ? 0xff00ff00u : 0xff000000u) << x << "," << y;
        }
}

}  // namespace
