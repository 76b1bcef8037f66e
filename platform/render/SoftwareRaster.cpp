#include "platform/render/internal/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::software_raster {
namespace {

constexpr int kSubBits = 8;  // sub-pixel precision of vertex positions
constexpr int64_t kOne = int64_t{1} << kSubBits;
constexpr float kLargest = 1 << 20;  // pixels; beyond, products of fixed-point coordinates could overflow

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// 255ths: x / 255 for x in [0, 255 * 255], exact.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Modulate(uint32_t texel, SDL_Color c) {
    uint32_t a = Div255((texel >> 24) * c.a), r = Div255(((texel >> 16) & 0xff) * c.r),
             g = Div255(((texel >> 8) & 0xff) * c.g), b = Div255((texel & 0xff) * c.b);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Source over destination, as SDL's blend mode: colour by source alpha, alpha accumulated.
inline uint32_t Blend(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    uint32_t k = 255 - a;
    uint32_t da = a + Div255((d >> 24) * k);
    uint32_t r = Div255(((s >> 16) & 0xff) * a + ((d >> 16) & 0xff) * k);
    uint32_t g = Div255(((s >> 8) & 0xff) * a + ((d >> 8) & 0xff) * k);
    uint32_t b = Div255((s & 0xff) * a + (d & 0xff) * k);
    return (da << 24) | (r << 16) | (g << 8) | b;
}

struct Edge {
    int64_t a;  // change of the edge function per pixel step in x
    int64_t b;  // per pixel step in y
    int64_t c;  // value at the centre of pixel (0, 0), biased by the fill rule

    // From p to q, positive inside a triangle wound with positive area. An edge on the top or left
    // of the triangle owns the pixel centres exactly on it; the others do not.
    Edge(int64_t px, int64_t py, int64_t qx, int64_t qy) {
        int64_t dx = qx - px, dy = qy - py;
        a = -dy * kOne;
        b = dx * kOne;
        int64_t half = kOne / 2;
        bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        c = dx * (half - py) - dy * (half - px) + (topLeft ? 0 : -1);
    }
};

// floor((n0 + step * i) / d) for i = 0, 1, 2, ... (d > 0): one division up front, then additions.
struct FloorSteps {
    int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
    FloorSteps() = default;
    FloorSteps(int64_t n0, int64_t step, int64_t divisor) : d(divisor) {
        q = FloorDiv(n0, d);
        r = n0 - q * d;
        dq = FloorDiv(step, d);
        dr = step - dq * d;
    }
    void Next() {
        q += dq;
        r += dr;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

// The pixel columns of each row whose centres are inside an edge (a * x + b * y + c >= 0), row
// after row from `y`: the first inside column of a left edge, the last of a right one. Fan slices
// are narrow, so a division per edge and row would cost as much as their pixels.
struct EdgeWalk {
    enum class Side { Left, Right, Level } side;
    FloorSteps bound;
    int64_t k = 0, b = 0;  // a level edge: inside when k >= 0
    EdgeWalk(const Edge& e, int64_t y) {
        int64_t k0 = e.b * y + e.c;
        if (e.a > 0) {
            side = Side::Left;
            bound = FloorSteps(-k0 + e.a - 1, -e.b, e.a);
        } else if (e.a < 0) {
            side = Side::Right;
            bound = FloorSteps(k0, e.b, -e.a);
        } else {
            side = Side::Level;
            k = k0;
            b = e.b;
        }
    }
    // Narrows [lo, hi] to this row, then moves to the next row.
    void Narrow(int64_t& lo, int64_t& hi) {
        switch (side) {
            case Side::Left:
                lo = std::max(lo, bound.q);
                bound.Next();
                break;
            case Side::Right:
                hi = std::min(hi, bound.q);
                bound.Next();
                break;
            case Side::Level:
                if (k < 0) hi = lo - 1;
                k += b;
                break;
        }
    }
};

// One row of texels: nearest texel at each pixel centre, tinted and blended as asked. The flags
// are template arguments so that the pixel loop carries no tests of them.
template <bool kBlend, bool kTint>
void TexelRow(uint32_t* row, int64_t lo, int64_t hi, const uint32_t* texels, int texPitch, float u, float v,
              float dudx, float dvdx, float lastU, float lastV, SDL_Color color) {
    for (int64_t x = lo; x <= hi; ++x, u += dudx, v += dvdx) {
        int tx = static_cast<int>(std::clamp(u, 0.f, lastU)),
            ty = static_cast<int>(std::clamp(v, 0.f, lastV));
        uint32_t texel = texels[ty * texPitch + tx];
        if constexpr (kTint) texel = Modulate(texel, color);
        if constexpr (kBlend)
            row[x] = Blend(texel, row[x]);
        else
            row[x] = texel;
    }
}

struct Corner {
    float x, y, u, v;  // pixels; texels
};

void Triangle(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface* texture, Corner p0, Corner p1,
              Corner p2, SDL_Color color, bool blend) {
    auto fixed = [](float f) { return static_cast<int64_t>(std::lround(f * static_cast<float>(kOne))); };
    int64_t x0 = fixed(p0.x), y0 = fixed(p0.y), x1 = fixed(p1.x), y1 = fixed(p1.y), x2 = fixed(p2.x),
            y2 = fixed(p2.y);
    int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p1, p2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const Edge e0(x0, y0, x1, y1), e1(x1, y1, x2, y2), e2(x2, y2, x0, y0);

    int rowFirst = std::max<int>(clip.y, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    int rowLast =
        std::min<int>(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    int colFirst = std::max<int>(clip.x, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    int colLast =
        std::min<int>(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    if (rowFirst > rowLast || colFirst > colLast) return;

    // Texture coordinates are affine in the screen, stepped per pixel from their plane.
    const float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    float dudx = ((p1.u - p0.u) * (p2.y - p0.y) - (p2.u - p0.u) * (p1.y - p0.y)) / det;
    float dudy = ((p2.u - p0.u) * (p1.x - p0.x) - (p1.u - p0.u) * (p2.x - p0.x)) / det;
    float dvdx = ((p1.v - p0.v) * (p2.y - p0.y) - (p2.v - p0.v) * (p1.y - p0.y)) / det;
    float dvdy = ((p2.v - p0.v) * (p1.x - p0.x) - (p1.v - p0.v) * (p2.x - p0.x)) / det;
    if (!std::isfinite(dudx) || !std::isfinite(dudy) || !std::isfinite(dvdx) || !std::isfinite(dvdy))
        dudx = dudy = dvdx = dvdy = 0;  // a sliver thinner than float precision: one texel will do

    const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const uint32_t flat =
        (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    const float lastU = texture ? static_cast<float>(texture->w - 1) : 0,
                lastV = texture ? static_cast<float>(texture->h - 1) : 0;
    const int texPitch = texture ? texture->pitch / 4 : 0;
    const auto* texels = texture ? static_cast<const uint32_t*>(texture->pixels) : nullptr;
    const int dstPitch = target.pitch / 4;
    auto* dst = static_cast<uint32_t*>(target.pixels);

    auto* texelRow = blend ? (white ? TexelRow<true, false> : TexelRow<true, true>)
                           : (white ? TexelRow<false, false> : TexelRow<false, true>);
    EdgeWalk w0(e0, rowFirst), w1(e1, rowFirst), w2(e2, rowFirst);
    for (int y = rowFirst; y <= rowLast; ++y) {
        int64_t lo = colFirst, hi = colLast;
        w0.Narrow(lo, hi);
        w1.Narrow(lo, hi);
        w2.Narrow(lo, hi);
        if (lo > hi) continue;
        uint32_t* row = dst + static_cast<ptrdiff_t>(y) * dstPitch;
        if (!texels) {
            for (int64_t x = lo; x <= hi; ++x) row[x] = blend ? Blend(flat, row[x]) : flat;
            continue;
        }
        const float cx = static_cast<float>(lo) + 0.5f - p0.x, cy = static_cast<float>(y) + 0.5f - p0.y;
        texelRow(row, lo, hi, texels, texPitch, p0.u + dudx * cx + dudy * cy, p0.v + dvdx * cx + dvdy * cy,
                 dudx, dvdx, lastU, lastV, color);
    }
}

}  // namespace

void Triangles(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface* texture,
               const Draw::Vertex* vertices, int vertexCount, const int* indices, int indexCount,
               SDL_Color color, bool blend) {
    SDL_Rect inside{0, 0, target.w, target.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &inside, &area)) return;
    const float tw = texture ? static_cast<float>(texture->w) : 0,
                th = texture ? static_cast<float>(texture->h) : 0;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        Corner c[3];
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            int at = indices[i + k];
            ok = at >= 0 && at < vertexCount;
            if (!ok) break;
            const Draw::Vertex& v = vertices[at];
            ok = std::abs(v.position.x) < kLargest && std::abs(v.position.y) < kLargest;
            c[k] = {v.position.x, v.position.y, v.uv.x * tw, v.uv.y * th};
        }
        if (ok) Triangle(target, area, texture, c[0], c[1], c[2], color, blend);
    }
}

}  // namespace platform::software_raster
