#include "platform/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Draw.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// Pieces of [start, start + length) cut at whole numbers: where each begins in the range (as a
// fraction of it) and the part of one repetition it covers.
struct Span {
    float from, to;  // fractions of the range
    float u0, u1;    // within one repetition, 0..1
};

std::vector<Span> Spans(float start, float length) {
    std::vector<Span> out;
    if (!(length > 0) || !std::isfinite(start) || !std::isfinite(length)) return out;
    const float end = start + std::min(length, static_cast<float>(RawImage::kMaxTiles));
    for (float at = start; at < end && out.size() < RawImage::kMaxTiles;) {
        float cell = std::floor(at);
        float stop = std::min(end, cell + 1);
        if (stop <= at) break;  // too far from zero for float steps to move
        out.push_back({(at - start) / length, (stop - start) / length, at - cell, stop - cell});
        at = stop;
    }
    return out;
}

}  // namespace

Vec2 RawImage::preferredSize() const {
    return texture ? Vec2{static_cast<float>(texture->width()), static_cast<float>(texture->height())}
                   : Vec2{};
}

std::vector<RawImage::Quad> RawImage::BuildQuads(const Rect& rect) const {
    std::vector<Quad> quads;
    for (const Span& sy : Spans(uvRect.y, uvRect.height))
        for (const Span& sx : Spans(uvRect.x, uvRect.width))
            quads.push_back({{rect.x + sx.from * rect.width, rect.y + sy.from * rect.height,
                              (sx.to - sx.from) * rect.width, (sy.to - sy.from) * rect.height},
                             {sx.u0, sy.u0, sx.u1 - sx.u0, sy.u1 - sy.u0}});
    return quads;
}

void RawImage::Render(const GraphicContext& ctx) const {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    std::vector<Quad> quads = BuildQuads(ctx.geometry.rect);
    if (quads.empty()) return;
    thread_local std::vector<Draw::Vertex> vertices;
    thread_local std::vector<int> indices;
    vertices.clear();
    indices.clear();
    for (const Quad& q : quads) {
        int base = static_cast<int>(vertices.size());
        auto add = [&](float fx, float fy) {
            Vec2 p{q.position.x + fx * q.position.width, q.position.y + fy * q.position.height};
            // Texture rows count from the top.
            Vec2 uv{q.uv.x + fx * q.uv.width, 1 - (q.uv.y + fy * q.uv.height)};
            vertices.push_back({ctx.toOutput.Apply(p), c, uv});
        };
        add(0, 0), add(1, 0), add(1, 1), add(0, 1);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    Draw::Mesh(texture.get(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
               static_cast<int>(indices.size()));
}

}  // namespace platform
