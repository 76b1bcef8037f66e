/*
 * Turns an image into triangles and hands them to Draw. Render asks BuildMesh for a mesh in the
 * rectangle's space; BuildMesh fits the aspect, then adds one quad or, for a radial fill, a fan
 * about the centre. Position and uv come from the same fractions, so a partial fill cuts the
 * sprite instead of squeezing it. Render then maps positions to output pixels and uv to the
 * sprite's part of its texture.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Draw.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// A rectangle of the sprite (fractions, origin lower-left) as two triangles.
void AddQuad(Image::Mesh& m, const Rect& draw, float u0, float v0, float u1, float v1) {
    // An empty part, such as a fill of 0, adds nothing; Render stops at a mesh without indices.
    if (u1 <= u0 || v1 <= v0) return;
    // With 4 vertices already present the new triangles are 4 5 6 and 4 6 7.
    int base = static_cast<int>(m.vertices.size());
    auto at = [&](float u, float v) { return Vec2{draw.x + u * draw.width, draw.y + v * draw.height}; };
    m.vertices.push_back({at(u0, v0), {u0, v0}});
    m.vertices.push_back({at(u1, v0), {u1, v0}});
    m.vertices.push_back({at(u1, v1), {u1, v1}});
    m.vertices.push_back({at(u0, v1), {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + i);
}

// Point where a ray from the centre of the unit square at this angle leaves it.
Vec2 OnSquare(float degrees) {
    float r = degrees * kDegToRad;
    Vec2 d{std::cos(r), std::sin(r)};
    // Stretches the direction until its longer component reaches 0.5: 0 degrees gives (1, 0.5) and
    // 45 degrees gives (1, 1). Sine and cosine are never both near zero, so the division holds.
    float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * t, 0.5f + d.y * t};
}

// Angles run counterclockwise from the right, in degrees; a clockwise sweep walks them downwards.
void AddSweep(Image::Mesh& m, const Rect& draw, float startDegrees, float sweep, bool clockwise) {
    if (sweep <= 0) return;
    float dir = clockwise ? -1.f : 1.f;
    // The edge between two neighbouring points must lie on one side of the square, so every
    // corner inside the sweep becomes a point of the fan.
    std::vector<float> angles{startDegrees};
    // Corners lie at 45 plus multiples of 90. From -90 the step is -1.5, so the first corner is
    // -135 going clockwise and -45 going counterclockwise.
    float step = (startDegrees - 45.f) / 90.f;
    float corner = clockwise ? std::ceil(step) * 90.f - 45.f : std::floor(step) * 90.f + 135.f;
    // A half sweep clockwise from -90 collects -90, -135, -225 and the end, -270: three triangles.
    // A corner exactly at the end fails the test and is not added twice.
    for (; (corner - startDegrees) * dir < sweep; corner += 90.f * dir) angles.push_back(corner);
    angles.push_back(startDegrees + sweep * dir);

    int centre = static_cast<int>(m.vertices.size());
    auto add = [&](Vec2 uv) {
        m.vertices.push_back({{draw.x + uv.x * draw.width, draw.y + uv.y * draw.height}, uv});
    };
    add({0.5f, 0.5f});
    for (float a : angles) add(OnSquare(a));
    for (size_t i = 1; i < angles.size(); ++i) {
        m.indices.push_back(centre);
        m.indices.push_back(centre + static_cast<int>(i));
        m.indices.push_back(centre + static_cast<int>(i) + 1);
    }
}

}  // namespace

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!sprite || !rt) return;
    // Both anchors are brought to one point first, so that sizeDelta holds the whole size and not
    // a difference from a stretched one.
    rt->SetAnchors(rt->anchorMin, rt->anchorMin);
    rt->sizeDelta = sprite->nativeSize();
}

Vec2 Image::preferredSize() const { return sprite ? sprite->nativeSize() : Vec2{}; }

Image::Mesh Image::BuildMesh(const Rect& rect) const {
    Rect draw = rect;
    if (preserveAspect && sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
        float aspect = sprite->rect().width / sprite->rect().height;
        // A square sprite in a 200 by 100 rectangle becomes 100 wide and moves 50 to the right.
        if (draw.width / draw.height > aspect) {
            float w = draw.height * aspect;
            draw.x += (draw.width - w) / 2, draw.width = w;
        } else {
            float h = draw.width / aspect;
            draw.y += (draw.height - h) / 2, draw.height = h;
        }
    }
    Mesh m;
    if (type == Type::Simple) {
        AddQuad(m, draw, 0, 0, 1, 1);
        return m;
    }
    float f = Clamp01(fillAmount);
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Filling from the right at 0.25 keeps u from 0.75 to 1. Any origin other than 1
            // counts as left.
            if (fillOrigin == 1)
                AddQuad(m, draw, 1 - f, 0, 1, 1);
            else
                AddQuad(m, draw, 0, 0, f, 1);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                AddQuad(m, draw, 0, 1 - f, 1, 1);
            else
                AddQuad(m, draw, 0, 0, 1, f);
            break;
        case FillMethod::Radial360: {
            // Start angles in the order bottom, right, top, left; an origin outside 0 to 3 takes
            // the nearest end.
            static constexpr float kOriginDegrees[4] = {-90, 0, 90, 180};
            AddSweep(m, draw, kOriginDegrees[std::clamp(fillOrigin, 0, 3)], f * 360.f, fillClockwise);
            break;
        }
    }
    return m;
}

void Image::Render(const GraphicContext& ctx) const {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Mesh m = BuildMesh(ctx.geometry.rect);
    if (m.indices.empty()) return;
    const Texture* texture = sprite ? sprite->texture().get() : nullptr;
    Rect part{0, 0, 1, 1};  // the sprite's rect in the texture, fractions, origin top-left
    if (texture && texture->width() > 0 && texture->height() > 0) {
        const Rect& r = sprite->rect();
        // A sprite at x 64, 32 wide, in a texture 128 wide gives x 0.5 and width 0.25.
        part = {r.x / texture->width(), r.y / texture->height(), r.width / texture->width(),
                r.height / texture->height()};
    }
    // Kept between calls to reuse its storage, hence the clear before filling.
    thread_local std::vector<Draw::Vertex> out;
    out.clear();
    // Mesh v grows upwards and texture v downwards, so v is turned round: the sprite's top, v = 1,
    // lands on part.y.
    for (const MeshVertex& v : m.vertices)
        out.push_back({ctx.toOutput.Apply(v.position),
                       c,
                       {part.x + v.uv.x * part.width, part.y + (1 - v.uv.y) * part.height}});
    Draw::Mesh(texture, out.data(), static_cast<int>(out.size()), m.indices.data(),
               static_cast<int>(m.indices.size()));
}

}  // namespace platform
